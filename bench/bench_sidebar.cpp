// Switching a document window between its source and its preview, as the sidebar's mode switch
// does: each switch swaps the shown inspector pane (both panes are built once, when the window is
// made), selects the switch's segment and shows the source text or the regenerated exercise; the
// window then lays itself out and repaints (offscreen). One iteration is 100 switches;
// "per_switch" gives the time of one.

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "quiet_raise.hpp"
#include "shell/app_delegate.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A document window made as the program makes it, offscreen at 1200×800, with its sidebar's
// both inspector panes built.
struct BenchWindow {
    explicit BenchWindow(int pages)
    {
        LXAppDelegateInterface::set_shared(&delegate);
        delegate.applicationWillFinishLaunching();
        document = std::make_unique<LXKestroDocument>();
        document->setString(benchSourceText(pages));
        auto made = LXKestroWindowController::create_window_controller();
        controller = made.get();
        document->addWindowController(std::move(made));
        delegate.set_current_window_controller(controller);
        controller->showWindow();
        controller->window()->resize(1200, 800);
        QCoreApplication::processEvents();
    }
    ~BenchWindow()
    {
        document->close();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LXAppDelegateInterface::set_shared(nullptr);
    }

    QuietRaise quiet;
    AppDelegate delegate;
    std::unique_ptr<LXKestroDocument> document;
    LXKestroWindowController *controller = nullptr;
};

constexpr int kSwitches = 100;

void count_switches(benchmark::State &state)
{
    state.counters["per_switch"] =
        benchmark::Counter(kSwitches, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ModeSwitch(benchmark::State &state)
{
    BenchWindow window(int(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            window.controller->change_view_mode(i % 2 ? LXViewMode::Source : LXViewMode::Preview);
            // The layout and the repaint the switch asks for.
            QCoreApplication::processEvents();
        }
    }
    count_switches(state);
}
BENCHMARK(BM_ModeSwitch)->Arg(1)->Arg(10)->ArgName("pages")->Unit(benchmark::kMillisecond)->UseRealTime();

// The sidebar's share of a switch: the segment selected and the pane swapped, laid out and
// repainted, with the window's main view left as it is.
void BM_SidebarPaneSwap(benchmark::State &state)
{
    BenchWindow window(1);
    LXSidebarView *sidebar = window.controller->sidebar_view();
    for (auto _ : state) {
        for (int i = 0; i < kSwitches; ++i) {
            if (i % 2)
                sidebar->init_source_mode();
            else
                sidebar->init_preview_mode();
            QCoreApplication::processEvents();
        }
    }
    count_switches(state);
}
BENCHMARK(BM_SidebarPaneSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
