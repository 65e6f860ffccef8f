// The n-th word test inspector on a long text: one step of its slider while a preview runs, from
// the user's move to the editor idle again with the new test shown and recoloured. Each step
// shows the test of the text from before the preview for the new interval (4 and 5 in turn), in
// a real document window offscreen, as the program builds it.

#include "bench_texts.hpp"

#include "document/lx_kestro_document.hpp"
#include "inspectors/lx_nth_test_view_controller.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void idle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class BenchDelegate : public LXAppDelegateInterface {
public:
    LXWindowControllerInterface *current_window_controller() const override { return current; }
    void set_current_window_controller(LXWindowControllerInterface *controller) override { current = controller; }
    LXWindowControllerInterface *current = nullptr;
};

// A document with its window, made as the shell makes it (created, added, made current, shown).
struct SourceWindow {
    BenchDelegate delegate;
    std::unique_ptr<LXKestroDocument> document = std::make_unique<LXKestroDocument>();
    LXKestroWindowController *controller = nullptr;

    explicit SourceWindow(const QString &text)
    {
        LXAppDelegateInterface::set_shared(&delegate);
        document->setString(text);
        auto made = LXKestroWindowController::create_window_controller();
        controller = made.get();
        document->addWindowController(std::move(made));
        delegate.set_current_window_controller(controller);
        controller->showWindow();
        controller->window()->resize(1200, 900);
        idle();
    }
    ~SourceWindow()
    {
        document->close();
        document.reset();
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        LXAppDelegateInterface::set_shared(nullptr);
    }
    LXNthTestViewController *nth() const
    {
        QWidget *pane = controller->sidebar_view()->side_scroll()->get_view(LXSidebarScrollView::SOURCE_INSPECTOR_PANE);
        return pane ? pane->findChild<LXNthTestViewController *>() : nullptr;
    }
};

void BM_NthPreviewStep(benchmark::State &state)
{
    SourceWindow window(benchSourceText(int(state.range(0))));
    LXNthTestViewController *nth = window.nth();
    LXSliderView *slider = nth ? nth->slider() : nullptr;
    if (!slider) {
        state.SkipWithError("no n-th word test inspector in the source pane");
        return;
    }
    slider->setSliderPosition(5);
    idle();
    if (!nth->preview_mode()) {
        state.SkipWithError("the preview did not start");
        return;
    }
    int n = 4;
    // Where a step's time goes: in the slider's action (the test made and put into the text) and
    // in the event loop after it (recolouring, recount, lazy layout).
    double action_ms = 0;
    double event_loop_ms = 0;
    int steps = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        slider->setSliderPosition(n);
        action_ms += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        idle();
        event_loop_ms += double(clock.nsecsElapsed()) / 1e6;
        ++steps;
        n = n == 4 ? 5 : 4;
    }
    state.counters["action_ms"] = steps ? action_ms / steps : 0.0;
    state.counters["event_loop_ms"] = steps ? event_loop_ms / steps : 0.0;
    state.counters["gaps"] = double(window.controller->src_text_controller()->gaps().size());
    nth->nth_word_cancel_preview();
    idle();
}
BENCHMARK(BM_NthPreviewStep)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
