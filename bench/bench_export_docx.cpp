// The Word export as the menu command runs it once the save dialog has answered: the exercise is
// generated in DOCX_MODE by the window's text processor, turned into paragraphs of the bundle's
// template, packed with the template's other parts and written beside the target, then renamed.
// Compare with BM_Generate/pages:100 of the same run: the generator alone.

#include "quiet_raise.hpp"
#include "bench_texts.hpp"
#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "export/lx_export_responder.hpp"
#include "platform/foundation/random_source.hpp"
#include "shell/app_delegate.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ExportDocx(benchmark::State &state)
{
    QuietRaise quiet;
    AppDelegate delegate;
    LXAppDelegateInterface::set_shared(&delegate);
    delegate.applicationWillFinishLaunching();
    LXDocumentWindowHooks hooks;
    hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
        return LXKestroWindowController::create_window_controller();
    };
    hooks.make_current = [&delegate](platform::DocumentWindowController *controller) {
        delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(controller));
    };
    {
        LXDocumentWindowHooks::Installation installation(hooks);
        auto document = std::make_unique<LXKestroDocument>();
        document->setString(benchSourceText(int(state.range(0))));
        document->window_controller();
        LXExportResponder *responder = LXExportResponder::install(document.get());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("exercise.docx"));
        platform::RandomSource::shared().seed(1);

        for (auto _ : state) {
            QString error;
            if (!responder->write_docx(path, &error)) {
                state.SkipWithError(qPrintable(error));
                break;
            }
        }
        state.counters["bytes"] = double(QFileInfo(path).size());
        document->close();
        document.reset();
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    LXAppDelegateInterface::set_shared(nullptr);
}
BENCHMARK(BM_ExportDocx)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
