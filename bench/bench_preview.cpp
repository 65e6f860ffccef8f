// The preview of a long exercise: the generator's sections of a 200-page text written into the
// preview's document, styled per section, and laid out at the page width. The
// generator runs once, outside the timed part (BM_Generate measures it).

#include "bench_texts.hpp"
#include "document/lx_headless_document.hpp"

#include "base/lx_document_interface.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <memory>

// setString and the layout of every paragraph at the page width, to the last one: the whole work
// of showing the exercise (what printing or scrolling to the end needs).
static void BM_PreviewSetString(benchmark::State &state)
{
    LXHeadlessDocument document(benchSourceText(int(state.range(0))));
    LXTextProcessor processor;
    platform::RandomSource::shared().seed(1);
    const LXTextProcessor::Exercise exercise = processor.process(document);

    LXPreviewTextviewController controller;
    for (auto _ : state) {
        controller.setString(exercise);
        QTextDocument *preview = controller.document();
        benchmark::DoNotOptimize(preview->documentLayout()->blockBoundingRect(preview->lastBlock()));
    }
    QTextDocument *preview = controller.document();
    state.counters["chars"] = double(preview->characterCount());
    state.counters["height_pages"] =
        preview->documentLayout()->documentSize().height() / controller.view()->paginated_frame().height();
}
BENCHMARK(BM_PreviewSetString)->Arg(100)->Arg(200)->ArgName("pages")->Unit(benchmark::kMillisecond);

// setString and the layout of the first page only, which is what the view shows when setString
// returns; the rest is written and laid out in portions from the event loop (the whole of that work
// is BM_PreviewSetString's).
static void BM_PreviewSetStringFirstPage(benchmark::State &state)
{
    LXHeadlessDocument document(benchSourceText(int(state.range(0))));
    LXTextProcessor processor;
    platform::RandomSource::shared().seed(1);
    const LXTextProcessor::Exercise exercise = processor.process(document);

    LXPreviewTextviewController controller;
    const QRect page = controller.view()->paginated_frame();
    for (auto _ : state) {
        controller.setString(exercise);
        QTextDocument *preview = controller.view()->document();  // as shown, the rest still to come
        benchmark::DoNotOptimize(preview->documentLayout()->hitTest(QPointF(0, page.height()), Qt::FuzzyHit));
    }
}
BENCHMARK(BM_PreviewSetStringFirstPage)->Arg(100)->Arg(200)->ArgName("pages")->Unit(benchmark::kMillisecond);
