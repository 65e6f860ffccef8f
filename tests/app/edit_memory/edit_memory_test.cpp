// What an edit of a long text costs in memory: its undo step and whatever the window's parts keep
// of it (the text storage, the editor's copy of the text, the gap table, the statistics, the
// layout, the highlighters) must hold what the edit changed, not the text after it, and the edit
// must not copy the text on its way. A step that keeps the whole text, or a part that keeps a copy
// of it, costs a copy of the text per edit; a copy made and dropped at every edit leaves the heap
// in pieces of the text's size, which a long session cannot reuse as the text grows.
//
// Each case edits the 100-page text of a real window again and again, and counts bytes: those the
// heap holds after the rounds, and those the rounds asked for. Counts, not times, the same in every
// run. The layout has laid out the whole text before the count starts, so its later work is only
// that of the edited paragraphs.

#include "../window/window_test_support.hpp"
#include "heap_in_use.hpp"
#include "lines_of_words.hpp"

#include "platform/rich_text/editor_text_layout.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

// The heap's own counts. While `counting`, every request (malloc, calloc, realloc, and operator
// new, which asks malloc) of at least `large_from` bytes is counted in `large`: under
// AddressSanitizer through its hooks, otherwise by taking the C library's allocation functions in,
// for this test binary, and handing each request on to the library's own.
namespace heap {

std::atomic<bool> counting{false};
std::atomic<std::size_t> large_from{0};
std::atomic<int> large{0};

void note(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed) && size >= large_from.load(std::memory_order_relaxed))
        large.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace heap

#ifdef KESTRO_HEAP_UNDER_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(  // NOLINT(bugprone-reserved-identifier)
    void (*malloc_hook)(const volatile void *, std::size_t), void (*free_hook)(const volatile void *));

namespace heap {

void start_counting(std::size_t from)
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void *, std::size_t size) { note(size); }, [](const volatile void *) {});
    (void)installed;
    large_from = from;
    large = 0;
    counting = true;
}

}  // namespace heap
#else
extern "C" {
void *__libc_malloc(std::size_t);               // NOLINT(bugprone-reserved-identifier)
void *__libc_calloc(std::size_t, std::size_t);  // NOLINT(bugprone-reserved-identifier)
void *__libc_realloc(void *, std::size_t);      // NOLINT(bugprone-reserved-identifier)
void __libc_free(void *);                       // NOLINT(bugprone-reserved-identifier)

void *malloc(std::size_t size) noexcept
{
    heap::note(size);
    return __libc_malloc(size);
}
// The parameters are named as the C library's headers name them, less their underscores.
void *calloc(std::size_t nmemb, std::size_t size) noexcept
{
    heap::note(nmemb * size);
    return __libc_calloc(nmemb, size);
}
void *realloc(void *ptr, std::size_t size) noexcept
{
    heap::note(size);
    return __libc_realloc(ptr, size);
}
void free(void *ptr) noexcept
{
    __libc_free(ptr);
}
}

namespace heap {

void start_counting(std::size_t from)
{
    large_from = from;
    large = 0;
    counting = true;
}

}  // namespace heap
#endif

namespace {

using window_test::WindowedDocument;

constexpr int PAGES = 100;
constexpr int WARM_UP_ROUNDS = 2;
constexpr int COUNTED_ROUNDS = 12;
const QString TWO_LINES = QStringLiteral("Zwei Zeilen oben,\nund noch eine.\n");

// Lines of about 80 characters, a gap every dozen words, a paragraph every five lines.
QString long_text()
{
    static const QStringList words = {"Der",   "Lehrer", "schreibt", "einen", "kurzen", "Text",  "über",
                                      "die",   "Straße", "und",      "das",   "Wetter", "the",   "teacher",
                                      "reads", "a",      "story",    "about", "rivers", "quiet", "mornings"};
    int word = 0;
    return test_support::lines_of_words(PAGES, [&]() -> QString {
        const QString &next = words[(word * 7 + word / 5) % words.size()];
        return ++word % 12 == 0 ? QStringLiteral("_%1_").arg(next) : next;
    });
}

void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct Window {
    explicit Window(const QString &text) : made(text) {}
    LXSourceTextView *view() const { return made.controller->src_text_controller()->view(); }
    platform::UndoManager *history() const { return made.document->undoManager(); }
    void put_caret(int position) const
    {
        QTextCursor caret = view()->textCursor();
        caret.setPosition(position);
        view()->setTextCursor(caret);
    }
    void paste_at(int position) const
    {
        put_caret(position);
        QTest::keyClick(view(), Qt::Key_V, Qt::ControlModifier);
    }
    void lay_out_whole_text() const
    {
        if (auto *layout = qobject_cast<platform::EditorTextLayout *>(view()->document()->documentLayout()))
            layout->layoutAll();
    }

    WindowedDocument made;
};

struct EditCase {
    using Round = std::function<void(const Window &)>;
    // `own_copies`: copies of the text a round makes by its nature (a gap command works out the
    // new text whole: a copy, grown by the markers; the paragraph style is set on the text read
    // whole). `before_round`: what comes before each round
    // and is not counted, as it makes what it shows from the whole text (the preview). Such a
    // round costs a whole preview of the text: half as many tell a copy a round as well.
    EditCase(const char *name, Round round, int own_copies = 0, Round before_round = {})
        : name(name), round(std::move(round)), own_copies(own_copies), before_round(std::move(before_round)),
          counted_rounds(this->before_round ? COUNTED_ROUNDS / 2 : COUNTED_ROUNDS)
    {
    }
    const char *name;
    Round round;
    int own_copies;
    Round before_round;
    int counted_rounds;
};

void PrintTo(const EditCase &edit, std::ostream *out)
{
    *out << edit.name;
}

// One round: what comes before it, then the edit, closed as an event closes it, and the turns of
// the event loop it causes. Returns the bytes the heap holds more after the edit than before it.
std::ptrdiff_t play_round(const EditCase &edit, const Window &window)
{
    const bool counting = heap::counting.exchange(false);
    if (edit.before_round) {
        edit.before_round(window);
        settle();
    }
    const std::size_t before = heap_in_use();
    heap::counting = counting;
    edit.round(window);
    window.history()->closeEventGroup();
    settle();
    return std::ptrdiff_t(heap_in_use()) - std::ptrdiff_t(before);
}

// The preview of the text as it is now, written whole, then the source again.
void show_preview_and_source(const Window &window)
{
    LXKestroWindowController &controller = *window.made.controller;
    controller.change_view_mode(LXViewMode::Preview);
    controller.preview_text_controller()->finish_writing();
    settle();
    controller.change_view_mode(LXViewMode::Source);
}

class EditMemory : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditMemory, AnEditCostsWhatItChangesNotTheText)
{
    const QString text = long_text();
    Window window(text);
    QApplication::clipboard()->setText(TWO_LINES);
    for (int round = 0; round < WARM_UP_ROUNDS; ++round)
        play_round(GetParam(), window);
    window.lay_out_whole_text();
    settle();

    const auto text_bytes = std::size_t(text.size()) * sizeof(QChar);
    const int rounds = GetParam().counted_rounds;
    std::ptrdiff_t held = 0;
    heap::start_counting(text_bytes / 2);
    for (int round = 0; round < rounds; ++round)
        held += play_round(GetParam(), window);
    heap::counting = false;

    // An edit of a few dozen characters: its step, the new paragraphs' layouts and the entries of
    // QTextDocument's own history hold a few kilobytes. A copy of the text is a hundred times that.
    EXPECT_LT(held / rounds, std::ptrdiff_t(text_bytes / 32)) << GetParam().name << ": bytes held a round";
    // Blocks of half the text's size or more: a copy of the text, or of most of it. A string or
    // an array that grows with the text may double now and then; a copy at every round is one more
    // a round.
    EXPECT_LT(heap::large.load(), GetParam().own_copies * rounds + rounds / 2)
        << GetParam().name << ": blocks of the text's size asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditMemory,
    ::testing::Values(EditCase{"two lines pasted at the top", [](const Window &w) { w.paste_at(0); }},
                      EditCase{"two lines pasted at the top after the preview was shown",
                               [](const Window &w) { w.paste_at(0); }, 0, show_preview_and_source},
                      EditCase{"two lines pasted at the top with a paragraph format of their own",
                               [](const Window &w) {
                                   // As a paste of rich text brings it: the view gives the whole text its
                                   // paragraph style again (reading it whole for its direction), which
                                   // QTextDocument reports as a change of all of it.
                                   QTextCursor cursor(w.view()->document());
                                   cursor.beginEditBlock();
                                   cursor.insertText(TWO_LINES);
                                   cursor.setPosition(0);
                                   cursor.setBlockFormat(QTextBlockFormat());
                                   cursor.endEditBlock();
                               },
                               1},
                      EditCase{"a word typed at the top",
                               [](const Window &w) {
                                   w.put_caret(0);
                                   QTest::keyClicks(w.view(), QStringLiteral("Wort "));
                               }},
                      EditCase{"a paste at the top undone and redone",
                               [](const Window &w) {
                                   w.paste_at(0);
                                   w.history()->closeEventGroup();
                                   w.history()->undo();
                                   w.history()->redo();
                               }},
                      EditCase{"a gap made at the top and undone",
                               [](const Window &w) {
                                   w.put_caret(1);
                                   w.made.controller->src_text_controller()->add_gap();
                                   w.history()->closeEventGroup();
                                   w.history()->undo();
                               },
                               2}),
    [](const ::testing::TestParamInfo<EditCase> &info) {
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
