// The editor's colours in a real window after the edits and commands a teacher makes: every
// character shown has the colour that a fresh window on the same text gives it.

#include "../inspectors/source_inspectors_support.hpp"

#include "formats/lx_color.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/rich_text/editor_text_layout.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "source_text/lx_gap_repeats_highlighter.hpp"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using source_inspectors::pane_button;
using source_inspectors::SourceWindow;

// One letter per character of `block` as the layout shows it: . plain, g gap, h hint, k key.
std::string looks_of(const QTextBlock &block)
{
    std::string out(std::size_t(block.length() - 1), '.');
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const QColor colour = range.format.foreground().color();
        const char look = colour == LXColor::gap_source_color()        ? 'g'
                          : colour == LXColor::gap_source_hint_color() ? 'h'
                          : colour == LXColor::gap_key_color()         ? 'k'
                                                                       : '?';
        for (int i = range.start; i < range.start + range.length && i < int(out.size()); ++i)
            out[std::size_t(i)] = look;
    }
    return out;
}

QTextDocument *text_of(const SourceWindow &w)
{
    return platform::textDocumentOf(*w.document->text_storage());
}

// The paragraphs the editor shows, as numbers.
std::pair<int, int> shown_paragraphs(const SourceWindow &w)
{
    LXSourceTextView *view = w.editor();
    const int first = view->cursorForPosition(QPoint(1, 1)).block().blockNumber();
    const int last = view->cursorForPosition(QPoint(1, view->viewport()->height() - 1)).block().blockNumber();
    return {first, last};
}

// The looks of paragraphs [first, last], one line each.
std::string looks_of(const SourceWindow &w, std::pair<int, int> paragraphs)
{
    std::string out;
    QTextBlock block = text_of(w)->findBlockByNumber(paragraphs.first);
    for (int i = paragraphs.first; i <= paragraphs.second && block.isValid(); ++i, block = block.next())
        out += looks_of(block) + '\n';
    return out;
}

// Waits, as a teacher does for a moment, until the text is laid out to its end.
void wait_until_laid_out(const SourceWindow &w)
{
    auto *layout = qobject_cast<platform::EditorTextLayout *>(text_of(w)->documentLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([layout] { return layout->isComplete(); }, 10000));
    QCoreApplication::processEvents();
}

class SourceColours : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    // What `w` shows equals what a fresh window of its text and size shows at the same scroll
    // value.
    void expect_as_fresh(const SourceWindow &w, const char *when)
    {
        wait_until_laid_out(w);
        SourceWindow fresh(&delegate_scope_.delegate, w.text());
        fresh.controller->window()->resize(w.controller->window()->size());
        wait_until_laid_out(fresh);
        EXPECT_EQ(w.editor()->verticalScrollBar()->maximum(), fresh.editor()->verticalScrollBar()->maximum()) << when;
        fresh.editor()->verticalScrollBar()->setValue(w.editor()->verticalScrollBar()->value());
        QCoreApplication::processEvents();
        const std::pair<int, int> shown = shown_paragraphs(w);
        EXPECT_EQ(shown, shown_paragraphs(fresh)) << when;
        EXPECT_EQ(looks_of(w, shown), looks_of(fresh, shown)) << when;
        delegate_scope_.delegate.set_current_window_controller(w.controller);
    }

    window_test::DelegateScope delegate_scope_;
};

TEST_F(SourceColours, ReturnInsideALineKeepsTheColoursOfTheGapsBehindIt)
{
    SourceWindow w(&delegate_scope_.delegate, QString());
    w.editor()->setFocus();
    QTest::keyClicks(w.editor(), QStringLiteral("Title The _cat_ sat on the _mat_."));
    QTest::keyClick(w.editor(), Qt::Key_Home);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w.editor(), Qt::Key_Right);
    QTest::keyClick(w.editor(), Qt::Key_Return);
    ASSERT_EQ(w.text(), QStringLiteral("Title\n The _cat_ sat on the _mat_."));
    expect_as_fresh(w, "return");
}

TEST_F(SourceColours, MarkupPastedIntoANewDocumentIsColoured)
{
    SourceWindow w(&delegate_scope_.delegate, QString());
    w.editor()->setFocus();
    QApplication::clipboard()->setText(
        QStringLiteral("One _two_ three.\nFour _five [x/y]_ six _s/t_.\n_a_ _b_ _c (2cr)_ _d_"));
    QTest::keyClick(w.editor(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(w.text().startsWith(QStringLiteral("One _two_")));
    expect_as_fresh(w, "paste");
}

// The commands that rewrite the whole text, one after the other as a teacher tries them.
TEST_F(SourceColours, CommandsThatRewriteTheTextLeaveTheColoursOfAFreshWindow)
{
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QStringLiteral("%1 The house was safe _and_ calm, the _cat [animal]_ sat on the _mat/rug_ by the old "
                               "door of the garden.\n")
                    .arg(i);
    QTemporaryDir folder;
    SourceWindow w(&delegate_scope_.delegate, text);
    w.document->saveToURL(folder.filePath(QStringLiteral("colours.kestro")));
    w.controller->window()->resize(1000, 900);
    QCoreApplication::processEvents();
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"n-th word test applied",
         [&] {
             for (const int n : {2, 3, 5, 4}) {
                 w.nth()->slider()->setSliderPosition(n);
                 QCoreApplication::processEvents();
             }
             pane_button(w.nth()->confirm_pane(), QStringLiteral("submit"))->click();
         }},
        {"C-test", [&] { w.ctest()->create_ctest(); }},
        {"undo", [&] { w.undo()->undo(); }},
        {"mark", [&] { w.tagger()->gap_words(); }},
        {"remove all gaps", [&] { w.controller->remove_all_gaps(); }},
        {"undo", [&] { w.undo()->undo(); }},
        {"revert to saved", [&] { w.document->revertToSaved(); }},
    };
    for (const auto &[what, act] : steps) {
        act();
        w.settle();
        expect_as_fresh(w, what);
    }
}

// The tints of the answers of the gap at the caret stand only while the caret is in that gap: they
// go when the caret leaves it, and when an edit takes the gap away from under a caret that stays.
TEST_F(SourceColours, RepeatTintsStandOnlyWhileTheCaretIsInTheirGap)
{
    SourceWindow w(&delegate_scope_.delegate, QStringLiteral("ab cd _ab_ ab ef ab"));
    LXSourceTextView *view = w.editor();
    view->setFocus();
    auto tints = [view] {
        QCoreApplication::processEvents();
        return view->extraSelections().size();
    };
    auto put_caret = [view](int position) {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(position);
        view->setTextCursor(cursor);
    };
    put_caret(7);
    EXPECT_EQ(tints(), 3);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(tints(), 0);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(tints(), 0);
    QTest::keyClicks(view, QStringLiteral("x"));

    put_caret(9);  // before the closing marker
    EXPECT_EQ(tints(), 2);
    QTest::keyClick(view, Qt::Key_Delete);  // the gap is gone, the caret stays
    ASSERT_EQ(w.text(), QStringLiteral("ab cd _ab ab ef axb"));
    EXPECT_EQ(tints(), 0);
}

}  // namespace
