// The RTF export as the menu command runs it once the save dialog has answered: the exercise is
// generated anew and its styled text written as RTF into a file (through a temporary file and a
// rename). In the source view, as a window opens, the RTF is written from the styled sections; in
// the preview, the preview is refreshed with them and written. Compare with BM_Generate/pages:100
// of the same run: the generator alone.

#include "bench_texts.hpp"
#include "bench_windows.hpp"
#include "platform/rich_text/rtf_writer.hpp"
#include "preview/lx_preview_textview_controller.hpp"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

using bench_windows::WindowedBenchDocument;

void BM_ExportRtf(benchmark::State &state)
{
    WindowedBenchDocument document(benchSourceText(int(state.range(0))));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exercise.rtf"));
    bench_windows::timeExport(state, document, path, &LXExportResponder::write_rtf);
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportRtf)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_ExportRtfInPreviewMode(benchmark::State &state)
{
    WindowedBenchDocument document(benchSourceText(int(state.range(0))));
    document.controller()->change_view_mode(LXViewMode::Preview);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exercise.rtf"));
    bench_windows::timeExport(state, document, path, &LXExportResponder::write_rtf);
}
BENCHMARK(BM_ExportRtfInPreviewMode)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The parts of BM_ExportRtf: the preview's refresh (generator, styled text, layout) and the RTF
// of the refreshed preview alone.
void BM_ExportRtfPreviewRefresh(benchmark::State &state)
{
    WindowedBenchDocument document(benchSourceText(int(state.range(0))));
    for (auto _ : state)
        document.controller()->regenerate_preview();
}
BENCHMARK(BM_ExportRtfPreviewRefresh)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_RtfFromPreview(benchmark::State &state)
{
    WindowedBenchDocument document(benchSourceText(int(state.range(0))));
    document.controller()->regenerate_preview();
    const QTextDocument *preview = document.controller()->preview_text_controller()->document();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::rtfFromDocument(*preview));
}
BENCHMARK(BM_RtfFromPreview)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
