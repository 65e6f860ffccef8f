// The linguistic tagger against one ICU word-break pass over the same text, and the loads of the
// lexicons and of the word-class models.

#include "bench_tagging.hpp"

#include "platform/text/lexicon.hpp"
#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"
#include "platform/text/word_class_model.hpp"

#include <QDir>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>
#include <unicode/brkiter.h>

namespace {

// About 1,800 characters, a printed page; the pages repeat it with their number in between so that
// no two pages are the same string.
const char *const kPage =
    "Der Fährmann brachte die Reisenden am frühen Morgen über den Fluss. Sie hatten lange gewartet, "
    "denn der Nebel lag noch dicht über dem Wasser, und niemand wollte das Boot ohne Sicht lenken. "
    "Als die Sonne endlich durchbrach, stiegen zwölf Menschen ein: zwei Händler aus Köln, eine Lehrerin "
    "mit ihren Schülern, ein alter Arzt und seine Tochter, die zum ersten Mal in die Stadt fuhr. "
    "Während der Überfahrt erzählte der Arzt von den Jahren, in denen er als junger Mann auf dem Land "
    "gearbeitet hatte. Damals gab es keine Straßen, sagte er, und im Winter kam man nur mit dem "
    "Schlitten zu den entlegenen Höfen. Die Kinder hörten aufmerksam zu; einige schrieben sich Wörter "
    "auf, die sie nicht kannten. Die Lehrerin lächelte, weil sie wusste, dass solche Geschichten mehr "
    "lehren als jedes Buch. Am anderen Ufer wartete bereits ein Wagen. Der Kutscher, ein kräftiger "
    "Mann mit grauem Bart, lud das Gepäck auf und fragte, ob jemand nach Norden wolle. Die Händler "
    "nickten, denn sie mussten ihre Waren bis zum Abend auf dem Markt verkaufen. Die anderen gingen "
    "zu Fuß weiter, den schmalen Weg am Waldrand entlang, wo im Sommer Beeren wuchsen und im Herbst "
    "die Blätter rot und gelb leuchteten. Nach einer Stunde erreichten sie das Dorf. Die Glocke der "
    "kleinen Kirche schlug gerade zehn, als sie den Platz vor dem Rathaus überquerten. Dort stand ein "
    "Brunnen, an dem sich Frauen unterhielten und Kinder spielten. Der Arzt verabschiedete sich höflich "
    "und ging mit seiner Tochter zum Haus seines Bruders, der sie schon seit Tagen erwartete. Die "
    "Lehrerin führte ihre Klasse zur Schule, wo der Unterricht heute ausnahmsweise später begann. "
    "Niemand hätte gedacht, dass dieser gewöhnliche Morgen allen so lange im Gedächtnis bleiben würde. ";

// Joins the page text `count` times, each copy followed by its number counted from 1: pages(2)
// ends its copies with "Seite 1." and "Seite 2.", each with a line break. A count of 0 gives an
// empty string.
QString pages(int count)
{
    QString text;
    const QString page = QString::fromUtf8(kPage);
    text.reserve(count * (page.size() + 8));
    for (int i = 1; i <= count; ++i)
        text += page + QStringLiteral("Seite %1.\n").arg(i);
    return text;
}

// The baseline for BM_Tag: it walks the word boundaries of the same pages() text and counts the
// words, with no lexicon or model involved.
void BM_WordBreak(benchmark::State &state)
{
    const QString text = pages(int(state.range(0)));
    // ICU calls do nothing when the status passed in already holds a failure, so it has to start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createWordInstance(icu::Locale("de"), status));
    if (U_FAILURE(status)) {
        state.SkipWithError("no ICU word break iterator");
        return;
    }
    for (auto _ : state) {
        // With false as its first argument this constructor aliases the QString's UTF-16 buffer
        // instead of copying it, so no copy is timed. `text` must stay alive and unchanged while
        // `source` is in use, and the iterator in turn refers to `source`, which is why setText
        // runs again in each iteration.
        const icu::UnicodeString source(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        iterator->setText(source);
        int64_t words = 0;
        // Each next() moves to the end of a segment, and the rule status describes the segment
        // just passed. Spaces and punctuation have a status below UBRK_WORD_NUMBER and numbers one
        // below UBRK_WORD_LETTER, so "Seite 12." adds one word, not two.
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
            words += iterator->getRuleStatus() >= UBRK_WORD_LETTER ? 1 : 0;
        benchmark::DoNotOptimize(words);
    }
    // A UTF-16 unit has two bytes, hence the 2. BM_Tag uses the same formula, which makes the two
    // byte rates directly comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_WordBreak)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// Everything the word-class search does with a text: tokens, sentences, language, word classes,
// with the options and the "_" handling of the program's tagging engine.
void BM_Tag(benchmark::State &state)
{
    const QString text = pages(int(state.range(0)));
    const auto owned = makeBenchTagger();
    platform::LinguisticTagger &tagger = *owned;
    // A short text goes through the tagger before the timed loop, so that an error it reports ends
    // the benchmark with the tagger's own message instead of a meaningless time.
    tagger.setString(QStringLiteral("Warm."));
    if (!tagger.lastError().isEmpty()) {
        state.SkipWithError(qPrintable(tagger.lastError()));
        return;
    }
    // Summed over all iterations, so it is a multiple of the nouns in one text; it serves only to
    // keep the tagging from being optimised away.
    int64_t nouns = 0;
    for (auto _ : state)
        nouns += tagNouns(tagger, text);
    benchmark::DoNotOptimize(nouns);
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_Tag)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// Opening both lexicon files: mapping, checking the header and the checksum.
void BM_LexiconLoad(benchmark::State &state)
{
    const QDir folder(platform::LexiconLibrary::defaultFolder());
    qint64 bytes = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter after the loop holds the size of one load of
        // both files, however many iterations ran.
        bytes = 0;
        for (const char *language : {"de", "en"}) {
            const auto lexicon =
                platform::Lexicon::open(folder.filePath(QString::fromLatin1(language) + QStringLiteral(".lex")));
            // Checked inside the timed loop, because each pass opens the file anew; the first
            // invalid file ends the whole benchmark with its error.
            if (!lexicon->isValid()) {
                state.SkipWithError(qPrintable(lexicon->error()));
                return;
            }
            bytes += lexicon->byteSize();
        }
    }
    // Bytes divided by 1024 twice: 3,145,728 bytes show as 3.
    state.counters["lexicon_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LexiconLoad)->Unit(benchmark::kMillisecond);

// Opening both word-class models: mapping, checking the header, the checksum and every slot.
void BM_TaggerModelLoad(benchmark::State &state)
{
    // The models are looked up in the same default folder as the lexicons, as de.wcm and en.wcm
    // next to de.lex and en.lex.
    const QDir folder(platform::LexiconLibrary::defaultFolder());
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const char *language : {"de", "en"}) {
            const auto model =
                platform::WordClassModel::open(folder.filePath(QString::fromLatin1(language) + QStringLiteral(".wcm")));
            if (!model->isValid()) {
                state.SkipWithError(qPrintable(model->error()));
                return;
            }
            // Added only after the validity check, so a model that failed to open never counts
            // towards the size.
            bytes += model->byteSize();
        }
    }
    state.counters["model_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_TaggerModelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
