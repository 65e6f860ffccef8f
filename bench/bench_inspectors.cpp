// One setting changed in the sidebar, to the preview showing it: a click on a check box of the
// Gaps inspector in a document window in the preview mode, through the binding, the model, the
// generator and the preview, to the first page laid out (as BM_PreviewSetString measures it).
// Compare with BM_Generate/pages:100 plus BM_PreviewSetString/pages:100 of the same run: the
// click should cost no more than one regeneration and one preview fill.

#include "bench_texts.hpp"

#include "document/lx_kestro_document.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "platform/foundation/random_source.hpp"
#include "platform/foundation/undo_manager.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPointer>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

class BenchDelegate : public LXAppDelegateInterface {
public:
    BenchDelegate() { LXAppDelegateInterface::set_shared(this); }
    ~BenchDelegate() override { LXAppDelegateInterface::set_shared(nullptr); }
    LXWindowControllerInterface *current_window_controller() const override { return current_; }
    void set_current_window_controller(LXWindowControllerInterface *controller) override { current_ = controller; }
    int number_of_open_documents() const override { return 1; }

private:
    LXWindowControllerInterface *current_ = nullptr;
};

// A document of `pages` pages in its window, made as the shell makes it, in the preview mode.
struct PreviewDocument {
    explicit PreviewDocument(int pages) : document(std::make_unique<LXKestroDocument>())
    {
        document->setString(benchSourceText(pages));
        document->setUntitledName(QStringLiteral("Untitled"));
        auto made = LXKestroWindowController::create_window_controller();
        controller = made.get();
        document->addWindowController(std::move(made));
        delegate.set_current_window_controller(controller);
        controller->showWindow();
        controller->change_view_mode(LXViewMode::Preview);
    }
    ~PreviewDocument()
    {
        document->close();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *control(const QString &entry, const QString &name) const
    {
        QWidget *pane =
            controller->sidebar_view()->side_scroll()->get_view(LXSidebarScrollView::PREVIEW_INSPECTOR_PANE);
        auto *inspector = qobject_cast<LXInspectorView *>(LXMosaNSView::of(pane)->get_view(entry));
        return inspector ? inspector->content_view()->get_view(name) : nullptr;
    }

    BenchDelegate delegate;
    std::unique_ptr<LXKestroDocument> document;
    LXKestroWindowController *controller = nullptr;
};

void BM_SettingChangeToPreview(benchmark::State &state)
{
    platform::RandomSource::shared().seed(1);
    PreviewDocument window(int(state.range(0)));
    auto *box =
        qobject_cast<QAbstractButton *>(window.control(QStringLiteral("gap_setup"), LXExerciseKey::GAP_NUMBER_GAPS));
    if (!box) {
        state.SkipWithError("the Gaps inspector has no \"Number gaps\" check box");
        return;
    }
    LXPreviewTextviewController *preview = window.controller->preview_text_controller();
    const QRect page = preview->view()->paginated_frame();
    platform::UndoManager *undo = window.document->undoManager();
    for (auto _ : state) {
        QPointer<QTextDocument> shown = preview->document();
        box->click();
        QTextDocument *now = preview->document();
        benchmark::DoNotOptimize(now->documentLayout()->hitTest(QPointF(0, page.height()), Qt::FuzzyHit));
        state.PauseTiming();
        if (shown && shown == now)
            state.SkipWithError("the click did not rebuild the preview");
        undo->closeEventGroup();  // as the event loop does after each click
        state.ResumeTiming();
    }
    state.counters["chars"] = double(preview->document()->characterCount());
}
BENCHMARK(BM_SettingChangeToPreview)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
