// The source editor on a long text: a generated 200-page text (about 2,500 characters a page) with
// 3,000 gaps, every kind among them (plain, alternatives, hinted, multiple choice, across a line
// break, answered "an"), in a real document window offscreen, as the program builds it.
//
// "Idle again" means the event loop has nothing left to do: the coalesced recount of the
// statistics, the recolouring of the highlighter and the repaint of the view have all run.
// Reference figures on the same texts sit beside the editor's: the tagger alone (for the
// word-class command) and one ICU word-break pass (for the statistics).

#include "bench_tagging.hpp"
#include "bench_windows.hpp"

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/foundation/undo_manager.hpp"
#include "platform/text/linguistic_tagger.hpp"
#include "shell/app_delegate.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "source_text/lx_text_statistics.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <unicode/brkiter.h>

namespace {

constexpr int kPages = 200;
constexpr int kGaps = 3000;

// 200 pages of prose lines of about 80 characters, every fifth line ending a paragraph, with
// kGaps gaps spread evenly; the same text every run.
QString editorText(int pages = kPages, int gaps = kGaps)
{
    static const QStringList words = {
        "Der",    "Lehrer", "schreibt", "einen",  "kurzen",   "Text",    "über",   "die",    "Straße", "und",
        "an",     "das",    "Wetter",   "im",     "Frühling", "Schüler", "lesen",  "Häuser", "the",    "teacher",
        "writes", "a",      "short",    "story",  "an",       "rivers",  "and",    "quiet",  "garden", "children",
        "read",   "every",  "word",     "before", "lunch",    "Vögel",   "singen", "Haus",   "Kinder", "Stadt",
    };
    static const QStringList kinds = {"_%1_",     "_an_",    "_%1/%2_",  "_%1 [%2]_", "_%1 [%1/%2/%3]_",
                                      "_%1\n%2_", "_%1 %2_", "_an [%3]_"};
    constexpr qsizetype kPageLength = 2500;
    const qsizetype total = pages * kPageLength;
    std::uint32_t state = 4242;
    auto next = [&]() -> const QString & {
        state = state * 1664525u + 1013904223u;
        return words[int((state >> 8) % std::uint32_t(words.size()))];
    };
    QString text;
    text.reserve(total + 200);
    qsizetype lineStart = 0;
    int lines = 0;
    auto append = [&](const QString &piece) {
        text += piece;
        text += u' ';
        if (text.size() - lineStart < 80)
            return;
        text.chop(1);
        text += ++lines % 5 == 0 ? QStringLiteral(".\n\n") : QStringLiteral("\n");
        lineStart = text.size();
    };
    for (int gap = 0; gap < gaps; ++gap) {
        while (text.size() < (gap + 1) * total / gaps - 30)
            append(next());
        QString markup = kinds[gap % kinds.size()];
        append(markup.replace("%1", next()).replace("%2", next()).replace("%3", next()));
    }
    while (text.size() < total)
        append(next());
    return text;
}

void idle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A document window as main.cpp makes it, holding `text`, its window shown offscreen.
struct EditorWindow {
    QuietRaise quiet;
    bench_windows::Program program;
    QTemporaryDir dir;
    platform::Document *document = nullptr;
    LXKestroWindowController *window = nullptr;

    explicit EditorWindow(const QString &text, qint64 langTag = 1)
    {
        const QString path = dir.filePath(QStringLiteral("Bench.kestro"));
        {
            LXKestroDocument made;
            made.setString(text);
            made.source_text_config()->value_for_key("lang_tag")->set_value(langTag);
            made.saveToURL(path);
        }
        document = program.documents.openDocument(path, true);
        window = dynamic_cast<LXKestroWindowController *>(program.delegate.current_window_controller());
        if (window && window->window())
            window->window()->resize(1200, 900);
        idle();
    }
    ~EditorWindow()
    {
        if (document)
            bench_windows::closeAndDelete(document);
    }
    bool ok() const { return window && editor() && storage(); }
    LXSourceTextviewController *editor() const { return window ? window->src_text_controller() : nullptr; }
    LXSourceTextView *view() const { return editor()->view(); }
    platform::TextStorage *storage() const { return editor() ? editor()->text_storage() : nullptr; }

    void setCaret(qsizetype position)
    {
        QTextCursor caret = view()->textCursor();
        caret.setPosition(int(position));
        view()->setTextCursor(caret);
    }
    // A key typed into the view, as the keyboard sends it.
    void type(Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view(), &press);
        QCoreApplication::sendEvent(view(), &release);
    }
    // The position of the first `needle` in the second half of the text.
    qsizetype middle(const QString &needle) const
    {
        const QString text = storage()->plainString();
        return text.indexOf(needle, text.size() / 2);
    }
};

using Clock = std::chrono::steady_clock;
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Text into the editor and its first full colouring: the controller hands the document's text
// storage to its view, rebuilds the gap index, colours the whole text, recounts and paints.
void BM_EditorLoad(benchmark::State &state)
{
    EditorWindow window(QString{});
    if (!window.ok())
        return state.SkipWithError("no document window");
    const QString text = editorText();
    for (auto _ : state) {
        // A fresh document each time: its text has never been laid out or styled, as when a
        // package is opened.
        state.PauseTiming();
        auto document = std::make_unique<LXKestroDocument>();
        document->setString(text);
        state.ResumeTiming();
        window.editor()->set_text_storage(document->text_storage());
        window.editor()->update_text_coloring();
        idle();
        state.PauseTiming();
        auto *own = dynamic_cast<LXKestroDocument *>(window.document);
        window.editor()->set_text_storage(own ? own->text_storage() : nullptr);
        idle();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed at `position` and the editor idle again; the character is taken away,
// untimed, before the next one.
void keystrokeAt(benchmark::State &state, bool insideGap)
{
    EditorWindow window(editorText());
    if (!window.ok())
        return state.SkipWithError("no document window");
    const qsizetype position =
        insideGap ? window.middle(QStringLiteral("_an [")) + 2 : window.middle(QStringLiteral(" Lehrer ")) + 3;
    for (auto _ : state) {
        state.PauseTiming();
        window.setCaret(position);
        idle();
        state.ResumeTiming();
        window.type(Qt::Key_X, QStringLiteral("x"));
        idle();
        state.PauseTiming();
        window.type(Qt::Key_Backspace, QString());
        idle();
        state.ResumeTiming();
    }
    state.counters["recounts"] = benchmark::Counter(double(window.editor()->counter_updates()));
}
void BM_KeystrokeOutsideGap(benchmark::State &state)
{
    keystrokeAt(state, false);
}
void BM_KeystrokeInsideGap(benchmark::State &state)
{
    keystrokeAt(state, true);
}
BENCHMARK(BM_KeystrokeOutsideGap)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_KeystrokeInsideGap)->Unit(benchmark::kMillisecond)->Iterations(50);

// A "_" typed at the very start re-pairs every gap after it; deleting it pairs them back.
// The time per iteration is both; the counters give each.
void BM_MarkerAtTop(benchmark::State &state)
{
    EditorWindow window(editorText());
    if (!window.ok())
        return state.SkipWithError("no document window");
    double typed = 0;
    double deleted = 0;
    for (auto _ : state) {
        window.setCaret(0);
        auto start = Clock::now();
        window.type(Qt::Key_Underscore, QStringLiteral("_"));
        idle();
        typed += millisecondsSince(start);
        start = Clock::now();
        window.type(Qt::Key_Backspace, QString());
        idle();
        deleted += millisecondsSince(start);
    }
    state.counters["type_ms"] = benchmark::Counter(typed, benchmark::Counter::kAvgIterations);
    state.counters["delete_ms"] = benchmark::Counter(deleted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MarkerAtTop)->Unit(benchmark::kMillisecond)->Iterations(20);

// The caret steps inside a gap answered "an" (the text holds many other "an"): the repeats of its
// answer are tinted where the view shows them.
void BM_CaretThroughGap(benchmark::State &state)
{
    EditorWindow window(editorText());
    if (!window.ok())
        return state.SkipWithError("no document window");
    const qsizetype gap = window.middle(QStringLiteral("_an_"));
    window.setCaret(gap);
    window.view()->ensureCursorVisible();
    idle();
    int step = 0;
    for (auto _ : state) {
        window.setCaret(gap + 1 + (step++ % 3));
        idle();
    }
}
BENCHMARK(BM_CaretThroughGap)->Unit(benchmark::kMillisecond)->Iterations(100);

// The window one step narrower or wider, the editor idle again: a new width lays the text out
// afresh, at once as far as a view shows, the rest from the event loop later.
void BM_ResizeWindow(benchmark::State &state)
{
    EditorWindow window(editorText());
    if (!window.ok() || !window.window->window())
        return state.SkipWithError("no document window");
    int step = 0;
    for (auto _ : state) {
        window.window->window()->resize(step++ % 2 == 0 ? 1180 : 1200, 900);
        idle();
    }
}
BENCHMARK(BM_ResizeWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// Two lines pasted at the very start, the editor idle again, again and again: each paste a step of
// the undo history. The counter is what the heap holds more after a paste (in KB): what the step
// and the editor keep of it, which must not grow with the text (bench/measure_edit_memory.sh reads
// the same in the real program).
void BM_PasteAtTop(benchmark::State &state)
{
    EditorWindow window(editorText());
    if (!window.ok())
        return state.SkipWithError("no document window");
    QApplication::clipboard()->setText(QStringLiteral("Zwei Zeilen oben,\nund noch eine.\n"));
    auto held = [] {
        const struct mallinfo2 heap = mallinfo2();
        return double(heap.uordblks + heap.hblkhd);
    };
    const double before = held();
    for (auto _ : state) {
        window.setCaret(0);
        window.view()->paste();
        window.document->undoManager()->closeEventGroup();
        idle();
    }
    state.counters["kb_held_per_paste"] =
        benchmark::Counter((held() - before) / 1024, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PasteAtTop)->Unit(benchmark::kMillisecond)->Iterations(200);

// Every noun of the 200 pages gapped as one undoable edit, the editor idle again; undone untimed.
void BM_WordClassGapping(benchmark::State &state)
{
    EditorWindow window(editorText());
    if (!window.ok())
        return state.SkipWithError("no document window");
    const qsizetype before = window.storage()->length();
    for (auto _ : state) {
        window.editor()->gap_all_for_tag(QStringLiteral("Noun"));
        idle();
        state.PauseTiming();
        if (window.storage()->length() == before) {
            state.SkipWithError("no noun was gapped");
            break;
        }
        window.document->undoManager()->undo();
        idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WordClassGapping)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference for BM_WordClassGapping: the tagger alone on the same text, with the options of
// the word-class command.
void BM_TagEditorText(benchmark::State &state)
{
    const QString text = editorText();
    const auto tagger = makeBenchTagger();
    int64_t nouns = 0;
    for (auto _ : state)
        nouns += tagNouns(*tagger, text);
    benchmark::DoNotOptimize(nouns);
}
BENCHMARK(BM_TagEditorText)->Unit(benchmark::kMillisecond);

// About 1 MB of text: 400 of the pages above, 1,000,000 UTF-16 code units.
const QString &megabyteText()
{
    static const QString text = editorText(400, 6000).left(1000000);
    return text;
}

// The five figures of 1 MB of text.
void BM_Statistics(benchmark::State &state)
{
    const QString &text = megabyteText();
    for (auto _ : state)
        benchmark::DoNotOptimize(LXTextStatistics::count(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

// The reference for BM_Statistics: one ICU word-break pass over the same text.
void BM_StatisticsIcuWordBreak(benchmark::State &state)
{
    const QString &text = megabyteText();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createWordInstance(icu::Locale("de"), status));
    if (U_FAILURE(status))
        return state.SkipWithError("no ICU word break iterator");
    for (auto _ : state) {
        const icu::UnicodeString source(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        iterator->setText(source);
        int64_t words = 0;
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
            words += iterator->getRuleStatus() >= UBRK_WORD_LETTER ? 1 : 0;
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_StatisticsIcuWordBreak)->Unit(benchmark::kMillisecond);

}  // namespace
