// Switching a document window between its source and its preview, as the sidebar's mode switch
// does: each switch swaps the shown inspector pane (both panes are built once, when the window is
// made), selects the switch's segment and shows the source text or the regenerated exercise; the
// window then lays itself out and repaints (offscreen). One iteration is 100 switches;
// "per_switch" gives the time of one.

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "shell/app_delegate.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The offscreen platform cannot raise a window and says so on every showing.
class QuietRaise {
public:
    QuietRaise() { previous_ = qInstallMessageHandler(&QuietRaise::handle); }
    ~QuietRaise() { qInstallMessageHandler(previous_); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message != u"This plugin does not support raise()")
            previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

void BM_ModeSwitch(benchmark::State &state)
{
    QuietRaise quiet;
    AppDelegate delegate;
    LXAppDelegateInterface::set_shared(&delegate);
    delegate.applicationWillFinishLaunching();
    auto document = std::make_unique<LXKestroDocument>();
    document->setString(benchSourceText(int(state.range(0))));
    auto made = LXKestroWindowController::create_window_controller();
    LXKestroWindowController *controller = made.get();
    document->addWindowController(std::move(made));
    delegate.set_current_window_controller(controller);
    controller->showWindow();
    controller->window()->resize(1200, 800);
    QCoreApplication::processEvents();

    constexpr int kSwitches = 100;
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            controller->change_view_mode(i % 2 ? LXKestroWindowController::SOURCE_VIEW_TAG
                                               : LXKestroWindowController::PREVIEW_VIEW_TAG);
            // The layout and the repaint the switch asks for.
            QCoreApplication::processEvents();
        }
    }
    state.counters["per_switch"] =
        benchmark::Counter(kSwitches, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    document->close();
    document.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LXAppDelegateInterface::set_shared(nullptr);
}
BENCHMARK(BM_ModeSwitch)->Arg(1)->Arg(10)->ArgName("pages")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
