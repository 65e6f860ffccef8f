// The preview of a long exercise: the generator's sections of a 200-page text written into the
// preview's document, styled per section, and laid out to the end at the page width. The
// generator runs once, outside the timed part (BM_Generate measures it).

#include "bench_texts.hpp"

#include "modules/lx_kestro_interfaces.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "source_text/linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

class PreviewBenchDocument : public LXDocumentInterface {
public:
    explicit PreviewBenchDocument(const QString &text) : text_(text) { config_->set_owner(this); }

    QString source_string() const override { return text_; }
    void set_source_string(const QString &text) override { text_ = text; }
    void replace_source_string(const QString &text) override { text_ = text; }
    LXTextProcessingConfig *text_processing_config() override { return config_.get(); }
    LXSourceTextConfig *source_text_config() override { return source_.get(); }
    platform::UndoManager *undoManager() override { return &undo_; }

private:
    QString text_;
    platform::UndoManager undo_;
    std::unique_ptr<LXTextProcessingConfig> config_ = std::make_unique<LXTextProcessingConfig>();
    std::unique_ptr<LXSourceTextConfig> source_ = std::make_unique<LXSourceTextConfig>();
};

}  // namespace

static void BM_PreviewSetString(benchmark::State &state)
{
    PreviewBenchDocument document(benchSourceText(int(state.range(0))));
    LXTextProcessor processor(&document);
    platform::RandomSource::shared().seed(1);
    const LXTextProcessor::Exercise exercise = processor.process();

    LXPreviewTextviewController controller;
    QTextDocument *preview = controller.document();
    for (auto _ : state) {
        controller.setString(exercise);
        // Every paragraph laid out, to the last one.
        benchmark::DoNotOptimize(preview->documentLayout()->blockBoundingRect(preview->lastBlock()));
    }
    state.counters["chars"] = double(preview->characterCount());
    state.counters["height_pages"] =
        preview->documentLayout()->documentSize().height() / controller.view()->paginated_frame().height();
}
BENCHMARK(BM_PreviewSetString)->Arg(200)->ArgName("pages")->Unit(benchmark::kMillisecond);
