// The RTF export as the menu command runs it once the save dialog has answered: the exercise is
// generated anew and its styled text written as RTF into a file (through a temporary file and a
// rename). In the source view, as a window opens, the RTF is written from the styled sections; in
// the preview, the preview is refreshed with them and written. Compare with BM_Generate/pages:100
// of the same run: the generator alone.

#include "quiet_raise.hpp"
#include "bench_texts.hpp"
#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "export/lx_export_responder.hpp"
#include "platform/foundation/random_source.hpp"
#include "platform/rich_text/rtf_writer.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "shell/app_delegate.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

// A document of `pages` pages in its window, made as the program makes it (window hooks, delegate).
class WindowedBenchDocument {
public:
    explicit WindowedBenchDocument(int pages)
    {
        LXAppDelegateInterface::set_shared(&delegate_);
        delegate_.applicationWillFinishLaunching();
        hooks_.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
            return LXKestroWindowController::create_window_controller();
        };
        hooks_.make_current = [this](platform::DocumentWindowController *controller) {
            delegate_.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(controller));
        };
        installation_ = std::make_unique<LXDocumentWindowHooks::Installation>(hooks_);
        document_ = std::make_unique<LXKestroDocument>();
        document_->setString(benchSourceText(pages));
        controller_ = dynamic_cast<LXKestroWindowController *>(document_->window_controller());
        responder_ = LXExportResponder::install(document_.get());
        platform::RandomSource::shared().seed(1);
    }
    ~WindowedBenchDocument()
    {
        document_->close();
        document_.reset();
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        installation_.reset();
        LXAppDelegateInterface::set_shared(nullptr);
    }

    LXExportResponder *responder() const { return responder_; }
    LXKestroWindowController *controller() const { return controller_; }

private:
    QuietRaise quiet_;
    AppDelegate delegate_;
    LXDocumentWindowHooks hooks_;
    std::unique_ptr<LXDocumentWindowHooks::Installation> installation_;
    std::unique_ptr<LXKestroDocument> document_;
    LXKestroWindowController *controller_ = nullptr;
    LXExportResponder *responder_ = nullptr;
};

void BM_ExportRtf(benchmark::State &state)
{
    WindowedBenchDocument document(int(state.range(0)));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exercise.rtf"));
    for (auto _ : state) {
        QString error;
        if (!document.responder()->write_rtf(path, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportRtf)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_ExportRtfInPreviewMode(benchmark::State &state)
{
    WindowedBenchDocument document(int(state.range(0)));
    document.controller()->change_view_mode(LXKestroWindowController::PREVIEW_VIEW_TAG);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exercise.rtf"));
    for (auto _ : state) {
        QString error;
        if (!document.responder()->write_rtf(path, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_ExportRtfInPreviewMode)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The parts of BM_ExportRtf: the preview's refresh (generator, styled text, layout) and the RTF
// of the refreshed preview alone.
void BM_ExportRtfPreviewRefresh(benchmark::State &state)
{
    WindowedBenchDocument document(int(state.range(0)));
    for (auto _ : state)
        document.controller()->show_preview();
}
BENCHMARK(BM_ExportRtfPreviewRefresh)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_RtfFromPreview(benchmark::State &state)
{
    WindowedBenchDocument document(int(state.range(0)));
    document.controller()->show_preview();
    const QTextDocument *preview = document.controller()->preview_text_controller()->document();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::rtfFromDocument(*preview));
}
BENCHMARK(BM_RtfFromPreview)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
