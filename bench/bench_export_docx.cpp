// The Word export as the menu command runs it once the save dialog has answered: the exercise is
// generated in DOCX_MODE by the window's text processor, turned into paragraphs of the bundle's
// template, packed with the template's other parts and written beside the target, then renamed.
// Compare with BM_Generate/pages:100 of the same run: the generator alone.

#include "bench_texts.hpp"
#include "bench_windows.hpp"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ExportDocx(benchmark::State &state)
{
    bench_windows::WindowedBenchDocument document(benchSourceText(int(state.range(0))));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exercise.docx"));
    bench_windows::timeExport(state, document, path, &LXExportResponder::write_docx);
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_ExportDocx)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
