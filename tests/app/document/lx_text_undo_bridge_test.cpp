// The text's link to the undo history, alone: a plain undo manager and a text storage. Each
// entry of the editor's history is one step, typing merged into an entry goes with it, a
// whole-text replacement is one step, and undo and redo bring back the exact text, line ends and
// all.

#include "document/lx_text_undo_bridge.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class LXTextUndoBridgeTest : public ::testing::Test {
protected:
    platform::TextStorage storage;
    platform::UndoManager manager;
    LXTextUndoBridge bridge{storage, manager};

    // What the event loop does after each user event: the event's undo group closes.
    void end_event() { manager.closeEventGroup(); }

    QTextCursor cursor_at(int position)
    {
        QTextCursor cursor(platform::textDocumentOf(storage));
        cursor.setPosition(position);
        return cursor;
    }
    void type(int position, const QString &text)
    {
        cursor_at(position).insertText(text);
        end_event();
    }
    void erase(int from, int to)
    {
        QTextCursor cursor = cursor_at(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        end_event();
    }
};

}  // namespace

TEST_F(LXTextUndoBridgeTest, EachEntryOfTheEditorsHistoryIsOneStepWithTheTypingMergedIntoIt)
{
    bridge.load(QStringLiteral("Text"));
    type(4, QStringLiteral(" und"));
    type(8, QStringLiteral(" mehr"));  // QTextDocument merges it into the entry of " und"
    EXPECT_EQ(manager.undoCount(), 1);
    erase(0, 1);  // a deletion is an entry of its own
    EXPECT_EQ(manager.undoCount(), 2);
    ASSERT_EQ(storage.string(), QStringLiteral("ext und mehr"));

    manager.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("Text und mehr"));
    manager.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("Text"));
    EXPECT_FALSE(manager.canUndo());
    manager.redo();
    manager.redo();
    EXPECT_EQ(storage.string(), QStringLiteral("ext und mehr"));
}

// A step of anything else ends the typing run: typing after it is a step of its own, though
// QTextDocument would merge it into the entry from before.
TEST_F(LXTextUndoBridgeTest, AnotherStepEndsTheTypingRun)
{
    type(0, QStringLiteral("eins"));
    int other = 0;
    manager.registerUndo(&other, [] {});
    end_event();
    type(4, QStringLiteral(" zwei"));
    EXPECT_EQ(manager.undoCount(), 3);
    manager.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("eins"));
}

// A keystroke costs what it changes: its step keeps only the part of the text its run reached, so
// the storage changes its text in place. A step that held the whole text from before would have
// every new entry copy all of it. The steps still bring back every line end.
TEST_F(LXTextUndoBridgeTest, TypingChangesTheTextInPlaceAndItsStepsBringItBackExactly)
{
    const QString start = QStringLiteral("eins\r\nzwei\rdrei\n").repeated(500);
    bridge.load(start);
    type(12, QStringLiteral("x"));
    type(13, QStringLiteral("yz\n"));  // merged into the entry of "x"
    const QChar *text = storage.plainString().constData();
    erase(3, 7);  // an entry of its own, across a CRLF
    EXPECT_EQ(storage.plainString().constData(), text) << "the text was copied";
    erase(2, 3);
    erase(4000, 4012);

    const QString end = storage.string();
    int steps = 0;
    for (; manager.canUndo(); ++steps)
        manager.undo();
    EXPECT_EQ(storage.string(), start);
    while (manager.canRedo())
        manager.redo();
    EXPECT_EQ(storage.string(), end);
    EXPECT_GE(steps, 3);
}

TEST_F(LXTextUndoBridgeTest, AWholeTextReplacementIsOneStepAndAPreviewNone)
{
    bridge.load(QStringLiteral("eins zwei\r\ndrei"));
    bridge.apply_unrecorded(QStringLiteral("eins _zwei_\ndrei"));
    EXPECT_FALSE(manager.canUndo());
    bridge.apply_unrecorded(QStringLiteral("eins zwei\ndrei"));
    bridge.replace_text(QStringLiteral("_eins_ zwei\ndrei _vier_"));
    end_event();
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(storage.string(), QStringLiteral("_eins_ zwei\r\ndrei _vier_"));
    EXPECT_FALSE(storage.hasEditor()) << "a replacement needs no editor";
    manager.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("eins zwei\r\ndrei"));
    manager.redo();
    EXPECT_EQ(storage.string(), QStringLiteral("_eins_ zwei\r\ndrei _vier_"));
}

namespace {

// An edit that takes away line breaks, and what it leaves.
struct LineEndCase {
    const char *name;
    QString text;
    int from;  // the plain range that goes
    int to;
    QString after;  // when the editor takes the range away
};

void PrintTo(const LineEndCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineEndsBroughtBack : public LXTextUndoBridgeTest,
                            public ::testing::WithParamInterface<std::tuple<LineEndCase, bool>> {};

}  // namespace

// Undo brings back the very breaks that went and redo takes them again, whether the editor made
// the edit or a whole-text replacement did.
TEST_P(LineEndsBroughtBack, ByteForByte)
{
    const auto &[c, in_editor] = GetParam();
    bridge.load(c.text);
    if (in_editor) {
        erase(c.from, c.to);
    } else {
        QString plain = storage.plainString();
        bridge.replace_text(plain.remove(c.from, c.to - c.from));
        end_event();
    }
    // A replacement changes only what differs in the plain text, which may keep another of two
    // equal breaks than the editor keeps.
    const QString after = storage.string();
    if (in_editor) {
        ASSERT_EQ(after, c.after);
    }
    manager.undo();
    EXPECT_EQ(storage.string(), c.text);
    manager.redo();
    EXPECT_EQ(storage.string(), after);
    manager.undo();
    EXPECT_EQ(storage.string(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LineEndsBroughtBack,
    ::testing::Combine(
        ::testing::Values(
            LineEndCase{"LfAmongCrlf", QStringLiteral("A\r\nB\nC"), 3, 4, QStringLiteral("A\r\nBC")},
            LineEndCase{"LoneCrBeforeCrlf", QStringLiteral("A\rB\r\nC"), 1, 2, QStringLiteral("AB\r\nC")},
            LineEndCase{"LoneCrAfterCrlf", QStringLiteral("A\r\nB\rC"), 3, 4, QStringLiteral("A\r\nBC")},
            // The plain texts alone would place this change at the end of the text.
            LineEndCase{"FirstOfTwoEqualLines", QStringLiteral("A\r\nA\nA"), 0, 2, QStringLiteral("A\nA")},
            LineEndCase{"ParagraphSeparator", QStringLiteral("A\r\nB\u2029C"), 3, 4, QStringLiteral("A\r\nBC")},
            LineEndCase{"SeveralBreaks", QStringLiteral("a\r\nb\nc\rd\u2029e\r\n"), 1, 7,
                        QStringLiteral("a\u2029e\r\n")},
            LineEndCase{"NoBreakSpaceAndLineSeparator", QStringLiteral("a\u00A0b\u2028c\rd"), 1, 6,
                        QStringLiteral("ad")}),
        ::testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InEditor" : "Replaced");
    });
