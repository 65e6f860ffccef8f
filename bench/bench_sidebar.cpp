// Switching a document window between its source and its preview, as the sidebar's mode switch
// does: each switch swaps the shown inspector pane (both panes are built once, when the window is
// made), selects the switch's segment and shows the source text or the regenerated exercise; the
// window then lays itself out and repaints (offscreen). One iteration is 100 switches (10 from
// 100 pages on, where an unchanged preview once took half a second); "per_switch" gives the time
// of one.

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/text_storage.hpp"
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

int switches_for(int pages)
{
    return pages >= 100 ? 10 : kSwitches;
}

void count_switches(benchmark::State &state, int switches = kSwitches)
{
    state.counters["per_switch"] =
        benchmark::Counter(switches, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void switch_to(BenchWindow &window, LXViewMode mode)
{
    window.controller->change_view_mode(mode);
    // The layout and the repaint the switch asks for.
    QCoreApplication::processEvents();
}

// The long texts after the benchmark's own arguments, all in milliseconds of real time.
void up_to_200_pages(benchmark::internal::Benchmark *run)
{
    run->Arg(100)->Arg(200)->ArgName("pages")->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Back and forth with the text and the settings unchanged.
void BM_ModeSwitch(benchmark::State &state)
{
    const int pages = int(state.range(0));
    BenchWindow window(pages);
    const int switches = switches_for(pages);
    for (auto _ : state) {
        for (int i = 0; i < switches; ++i)
            switch_to(window, i % 2 ? LXViewMode::Source : LXViewMode::Preview);
    }
    count_switches(state, switches);
}
BENCHMARK(BM_ModeSwitch)->Arg(1)->Arg(10)->Apply(up_to_200_pages);

// The same with one letter typed near the end of the text in the source mode before each switch
// to the preview (and taken out again before the next), so every preview is of a changed text.
void BM_ModeSwitchAfterEdit(benchmark::State &state)
{
    const int pages = int(state.range(0));
    BenchWindow window(pages);
    platform::TextStorage *text = window.document->text_storage();
    const int at = text->length() - 10;
    const int switches = switches_for(pages);
    bool typed = false;
    for (auto _ : state) {
        for (int i = 0; i < switches; ++i) {
            if (i % 2) {
                switch_to(window, LXViewMode::Source);
                continue;
            }
            text->replaceCharacters(at, typed ? 1 : 0, typed ? QString() : QStringLiteral("x"));
            typed = !typed;
            switch_to(window, LXViewMode::Preview);
        }
    }
    count_switches(state, switches);
}
BENCHMARK(BM_ModeSwitchAfterEdit)->Arg(10)->Apply(up_to_200_pages);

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
