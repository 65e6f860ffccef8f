// A text view lays out a text with a run longer than any word by breaking lines anywhere, from the
// first layout on and through every edit that makes or ends such a run; the text stays as it is,
// and ordinary words keep breaking at their boundaries.

#include "platform/app/long_word_wrap.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using platform::LongWordWrap;

namespace {

constexpr qsizetype LONGEST = LongWordWrap::LONGEST_WORD;

QTextOption::WrapMode modeOf(const QTextDocument &document)
{
    return document.defaultTextOption().wrapMode();
}

// The lines of the paragraph at `number`, laid out for the view; each as wide as the view at most.
int linesWithin(QTextEdit &view, int number, qreal *widest)
{
    QTextDocument *document = view.document();
    const QTextBlock block = document->findBlockByNumber(number);
    document->documentLayout()->blockBoundingRect(block);  // lays it out
    *widest = 0;
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        *widest = std::max(*widest, block.layout()->lineAt(i).naturalTextWidth());
    return block.layout()->lineCount();
}

}  // namespace

TEST(LongWordWrap, ARunLongerThanAnyWordBreaksItsLinesAnywhereUntilItIsGone)
{
    QTextEdit view;
    view.resize(400, 300);
    const QTextOption::WrapMode own = view.wordWrapMode();
    QTextDocument document;
    const QString blob(LONGEST + 1, u'x');
    const QString text = QStringLiteral("Ein kurzer Satz mit Wörtern.\n") + blob;
    document.setPlainText(text);
    LongWordWrap::showDocument(&view, &document);

    EXPECT_EQ(modeOf(document), QTextOption::WrapAnywhere);
    qreal widest = 0;
    EXPECT_GT(linesWithin(view, 1, &widest), 10);
    EXPECT_LE(widest, view.viewport()->width());
    EXPECT_EQ(document.toPlainText(), text) << "the text itself is unchanged";
    // The view's own settings, changed later, leave the mode as it is.
    view.setLineWrapMode(QTextEdit::FixedPixelWidth);
    view.setLineWrapMode(QTextEdit::WidgetWidth);
    EXPECT_EQ(modeOf(document), QTextOption::WrapAnywhere);

    // The run deleted: ordinary words break at their boundaries again.
    QTextCursor cursor(document.lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_EQ(modeOf(document), own);

    // Two runs under the length, joined by deleting the space between them, make one over it.
    const QString half(LONGEST / 2 + 1, u'y');
    cursor.insertText(half + u' ' + half);
    EXPECT_EQ(modeOf(document), own);
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, int(half.size()));
    cursor.deletePreviousChar();
    EXPECT_EQ(modeOf(document), QTextOption::WrapAnywhere);
    EXPECT_GT(linesWithin(view, 1, &widest), 10);
    // Undone, the space is back and so is the view's own mode.
    document.undo();
    EXPECT_EQ(modeOf(document), own);
    EXPECT_EQ(linesWithin(view, 0, &widest), 1) << "the short sentence stays on one line";

    // Another document shown gets the mode that fits it before the view lays it out.
    QTextDocument other;
    other.setPlainText(blob);
    LongWordWrap::showDocument(&view, &other);
    EXPECT_EQ(view.document(), &other);
    EXPECT_EQ(modeOf(other), QTextOption::WrapAnywhere);
    const std::unique_ptr<QTextDocument> copy(other.clone());
    EXPECT_EQ(modeOf(*copy), QTextOption::WrapAnywhere) << "a copy (printing) keeps it";
}

// A run ends at a space where a line may break; a no-break space belongs to it.
TEST(LongWordWrap, ARunEndsAtASpaceThatBreaks)
{
    const struct {
        QString text;
        qsizetype longest;
    } cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("ab cdef g"), 4},
        {QStringLiteral("ab\u00A0cd e"), 5},
        {QStringLiteral("ab\u202Fcd\u2007e"), 7},
        {QStringLiteral("abc\u200Bde\tf\u2028gh"), 3},
        {QStringLiteral("  "), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LongWordWrap::longestRun(c.text), c.longest) << c.text.toStdString();
}
