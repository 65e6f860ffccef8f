// The editor's layout in a real document window on a long text: however it was edited (typing,
// right-to-left letters among them, pastes of several lines, undo and redo through the document's
// history, the whole text deleted and brought back, the window resized), every paragraph is laid
// out as Qt's own layout lays it out, and the paragraphs are those of the same text opened in a
// fresh window; and after undo and redo of a command that rewrites the whole text, the caret is
// in view.

#include "../window/window_test_support.hpp"

#include "lines_of_words.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/rich_text/editor_text_layout.hpp"
#include "screenshot_folder.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace window_test;

void PrintTo(const QRectF &rect, std::ostream *out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

// `pages` pages of lines of about 80 characters, every fifth line ending a paragraph, with a gap
// with a long hint every 200 characters or so; the same text every run.
QString long_text(int pages)
{
    static const QStringList words = {"Der",    "Lehrer", "schreibt", "einen",   "kurzen", "Text",   "über",  "die",
                                      "Straße", "und",    "the",      "teacher", "writes", "a",      "short", "story",
                                      "rivers", "and",    "quiet",    "garden",  "Vögel",  "singen", "Haus",  "Kinder"};
    std::uint32_t state = 4242;
    auto next = [&]() -> const QString & {
        state = state * 1664525u + 1013904223u;
        return words[int((state >> 8) % std::uint32_t(words.size()))];
    };
    int count = 0;
    return test_support::lines_of_words(pages, [&]() -> QString {
        if (++count % 30 == 0)
            return u'_' + next() + QStringLiteral(" [a hint as long as most of a line, which takes room]_");
        return next();
    });
}

// Lines that end ever further to the right, each a gap with a hint of one more letter: styled, a
// hint's letter spacing wraps some of them otherwise.
QString hinted_lines()
{
    QString text;
    for (int line = 0; line < 160; ++line)
        text += QStringLiteral("Zeile %1: _Wort [%2]_ Ende.\n").arg(line).arg(QString(line, u'h'));
    return text;
}

platform::EditorTextLayout *layout_of(LXSourceTextView *view)
{
    return qobject_cast<platform::EditorTextLayout *>(view->document()->documentLayout());
}

// Until the event loop has nothing left to do and every paragraph is laid out in its looks.
void settle(const WindowedDocument &made)
{
    LXSourceTextviewController *source = made.controller->src_text_controller();
    const auto resting = [source] {
        const LXSourceSyntaxHighlighter *highlighter = source->syntax_highlighter();
        return layout_of(source->view())->isComplete() && (!highlighter || highlighter->stale_range().length == 0);
    };
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    } while (!resting() && waited.elapsed() < 20000);
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

class EditorLayout : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    WindowedDocument *open(const QString &text, QSize size)
    {
        windows_.push_back(std::make_unique<WindowedDocument>(text, &delegate_scope_.delegate));
        LXEditorWindow *window = windows_.back()->controller->window();
        window->resize(size);
        window->content_view()->layout()->activate();
        settle(*windows_.back());
        return windows_.back().get();
    }
    static LXSourceTextView *editor(const WindowedDocument &made)
    {
        return made.controller->src_text_controller()->view();
    }

    KeptLanguage kept_language_;
    DelegateScope delegate_scope_;
    MainMenuScope menu_scope_;
    std::vector<std::unique_ptr<WindowedDocument>> windows_;
};

void type(LXSourceTextView *view, const QString &text)
{
    for (const QChar c : text) {
        const Qt::Key key = c == u'\n' ? Qt::Key_Return : Qt::Key_A;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(view, &press);
        QCoreApplication::sendEvent(view, &release);
    }
}

void press(LXSourceTextView *view, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
}

void put_caret(LXSourceTextView *view, int position)
{
    QTextCursor caret = view->textCursor();
    caret.setPosition(std::clamp(position, 0, view->document()->characterCount() - 1));
    view->setTextCursor(caret);
}

TEST_F(EditorLayout, RandomEditsLeaveTheParagraphsOfAFreshLayout)
{
    const QSize sizes[] = {{1000, 700}, {760, 480}, {900, 640}};
    WindowedDocument *edited = open(long_text(200), sizes[0]);
    LXSourceTextView *view = editor(*edited);
    platform::UndoManager *history = edited->document->undoManager();
    const QString pieces[] = {QStringLiteral("x"), QStringLiteral(" שלום עולם "), QStringLiteral("_neu_ "),
                              QStringLiteral("\n"), QStringLiteral("ein Wort, מילה אחת, und noch eins")};
    const QString pasted = QStringLiteral("eine Zeile\nשורה שנייה בעברית\n\nund eine dritte _Lücke_ hier");
    std::mt19937 random(20240611);
    auto pick = [&](int below) { return int(random() % std::uint32_t(below)); };
    QSize size = sizes[0];
    for (int step = 0; step < 120; ++step) {
        const int length = view->document()->characterCount() - 1;
        switch (pick(8)) {
        case 0:
        case 1:
            put_caret(view, pick(length + 1));
            type(view, pieces[pick(int(std::size(pieces)))]);
            break;
        case 2:
            put_caret(view, pick(length + 1));
            QGuiApplication::clipboard()->setText(pasted);
            view->paste();
            break;
        case 3:
            history->closeEventGroup();
            history->undo();
            break;
        case 4:
            history->closeEventGroup();
            history->redo();
            break;
        case 5:
            put_caret(view, pick(length + 1));
            press(view, Qt::Key_Backspace);
            break;
        case 6:
            if (step % 3 == 0) {
                history->closeEventGroup();
                view->selectAll();
                press(view, Qt::Key_Delete);
                history->closeEventGroup();
                history->undo();
            }
            break;
        default:
            size = sizes[pick(int(std::size(sizes)))];
            edited->controller->window()->resize(size);
            break;
        }
        history->closeEventGroup();
        if (step % 10 == 0)
            QCoreApplication::processEvents();
    }
    edited->controller->window()->resize(size);
    settle(*edited);

    // Laid out as Qt's own layout lays out the same paragraphs, with the same formats (the
    // highlighter's among them: a hint's letter spacing wraps lines otherwise).
    const QTextDocument *shown = view->document();
    std::unique_ptr<QTextDocument> copy(shown->clone());
    copy->setDefaultFont(shown->defaultFont());
    copy->setDefaultTextOption(shown->defaultTextOption());
    for (QTextBlock from = shown->begin(), to = copy->begin(); from.isValid(); from = from.next(), to = to.next())
        to.layout()->setFormats(from.layout()->formats());
    copy->setPageSize(QSizeF(view->viewport()->width(), -1));
    const QAbstractTextDocumentLayout *ours = shown->documentLayout();
    const QAbstractTextDocumentLayout *qts = copy->documentLayout();
    EXPECT_EQ(ours->documentSize(), qts->documentSize());
    int wrong = 0;
    for (QTextBlock block = shown->begin(), other = copy->begin(); block.isValid() && wrong < 5;
         block = block.next(), other = other.next()) {
        const QRectF rect = ours->blockBoundingRect(block);
        const QRectF expected = qts->blockBoundingRect(other);
        wrong += rect != expected ? 1 : 0;
        EXPECT_EQ(rect, expected) << "paragraph " << block.blockNumber() << ": " << block.text().toStdString();
    }

    // And the paragraphs are those of the same text opened afresh.
    WindowedDocument *fresh = open(edited->document->source_string(), size);
    const QTextDocument *opened = editor(*fresh)->document();
    ASSERT_EQ(opened->blockCount(), shown->blockCount());
    wrong = 0;
    for (QTextBlock block = shown->begin(), other = opened->begin(); block.isValid() && wrong < 5;
         block = block.next(), other = other.next()) {
        wrong += block.blockFormat() != other.blockFormat() ? 1 : 0;
        EXPECT_TRUE(block.blockFormat() == other.blockFormat())
            << "paragraph " << block.blockNumber() << ": " << block.text().toStdString();
    }
}

// An edit that changes the looks of paragraphs out of view (a marker typed at the top pairs every
// gap below it anew; all gaps removed with the view at the top, which leaves the caret at the end,
// and brought back there, those above the view): what the view shows does not move once the edit
// is through, and once the text rests every paragraph is in its looks of now and as high as a
// fresh window lays it out, shown or not, so that the scroll range and what the view shows are a
// fresh window's.
TEST_F(EditorLayout, ParagraphsOutOfViewAreLaidOutInTheirLooksOfNow)
{
    struct Case {
        const char *what;
        std::function<void(WindowedDocument &)> edit;
    };
    const std::vector<Case> cases = {
        {"a marker typed at the top",
         [](WindowedDocument &made) {
             put_caret(editor(made), 0);
             type(editor(made), QStringLiteral("_"));
         }},
        {"all gaps removed from the top, and brought back with the view at the end",
         [](WindowedDocument &made) {
             made.controller->src_text_controller()->remove_all_gaps();
             made.document->undoManager()->closeEventGroup();
             settle(made);
             made.document->undoManager()->undo();
         }},
    };
    const QSize size(760, 480);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WindowedDocument *edited = open(hinted_lines(), size);
        c.edit(*edited);
        // What the view shows once the edit's turn is through stays where it is.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        const int shown_first = editor(*edited)->cursorForPosition(QPoint(0, 0)).position();
        settle(*edited);
        EXPECT_EQ(editor(*edited)->cursorForPosition(QPoint(0, 0)).position(), shown_first);
        WindowedDocument *fresh = open(edited->document->source_string(), size);
        fresh->controller->src_text_controller()->syntax_highlighter()->restyle_the_rest();
        layout_of(editor(*fresh))->layoutAll();
        const QTextDocument *shown = editor(*edited)->document();
        const QTextDocument *opened = editor(*fresh)->document();
        ASSERT_EQ(shown->blockCount(), opened->blockCount());
        int wrong = 0;
        for (QTextBlock block = shown->begin(), other = opened->begin(); block.isValid() && wrong < 3;
             block = block.next(), other = other.next()) {
            const bool same =
                block.layout()->formats() == other.layout()->formats() &&
                shown->documentLayout()->blockBoundingRect(block) == opened->documentLayout()->blockBoundingRect(other);
            wrong += same ? 0 : 1;
            EXPECT_TRUE(same) << "paragraph " << block.blockNumber() << ": " << block.text().toStdString();
        }
    }
}

// What waits out of view is styled in steps a short time apart once the text rests; a step moves
// what the view would show (blocks above it change their height), and the view scrolls back to its
// place: that scroll, like any other, does not put the next step off as an edit does.
TEST_F(EditorLayout, ScrollingPutsOffNoStepOfStylingWhatWaitsOutOfView)
{
    WindowedDocument *made = open(long_text(40), QSize(760, 480));
    LXSourceTextviewController *source = made->controller->src_text_controller();
    source->remove_all_gaps();
    made->document->undoManager()->closeEventGroup();
    settle(*made);
    made->document->undoManager()->undo();
    LXSourceSyntaxHighlighter *highlighter = source->syntax_highlighter();
    ASSERT_GT(highlighter->stale_range().length, 0);
    const auto interval = [highlighter] {
        const QList<QAbstractEventDispatcher::TimerInfo> timers =
            QAbstractEventDispatcher::instance()->registeredTimers(highlighter);
        return timers.isEmpty() ? -1 : timers.front().interval;
    };
    // The wait for the text to rest, then the first step, which starts the steps' shorter timer.
    const int resting = interval();
    ASSERT_GT(resting, 0);
    QTRY_VERIFY_WITH_TIMEOUT(interval() != resting, 10000);
    const int stepping = interval();
    ASSERT_LT(stepping, resting);
    ASSERT_GT(highlighter->stale_range().length, 0);
    QScrollBar *bar = editor(*made)->verticalScrollBar();
    bar->setValue(bar->value() + bar->singleStep());
    emit bar->rangeChanged(bar->minimum(), bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(interval(), stepping);
}

// Remove all gaps at the end of a long text, then undo and redo it through the document's history
// (as the Edit menu does): the caret at the end stays in view, though the undo makes the text
// longer by many lines.
TEST_F(EditorLayout, UndoAndRedoOfARewriteKeepTheCaretInView)
{
    WindowedDocument *made = open(long_text(200), QSize(1000, 700));
    LXSourceTextView *view = editor(*made);
    platform::UndoManager *history = made->document->undoManager();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    settle(*made);
    made->controller->src_text_controller()->remove_all_gaps();
    history->closeEventGroup();
    settle(*made);
    auto expect_caret_shown = [&](const char *after) {
        const QRect caret = view->cursorRect();
        EXPECT_TRUE(view->viewport()->rect().contains(caret))
            << after << ": the caret at " << view->textCursor().position() << " of "
            << view->document()->characterCount() << " stands at " << caret.y() << " in a view "
            << view->viewport()->height() << " px high; the view shows paragraph "
            << view->cursorForPosition(QPoint(0, 0)).blockNumber() << " of " << view->document()->blockCount();
    };
    expect_caret_shown("remove all gaps");
    history->undo();
    settle(*made);
    expect_caret_shown("undo");
    history->redo();
    settle(*made);
    expect_caret_shown("redo");
}

}  // namespace
