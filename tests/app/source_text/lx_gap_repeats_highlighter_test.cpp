// Repeat tints: which places an answer of the gap at the caret tints, that they follow the text
// as it is edited, and that arrowing through a gap does not search again.

#include "source_text/lx_gap_repeats_highlighter.hpp"
#include "source_text/lx_text_attribute_table.hpp"

#include "formats/lx_color.hpp"

#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Range = platform::TextRange;

// Each answer is stripped and escaped, then dropped if fewer than two characters remain, and the
// rest are joined with "|". The length counts after escaping: "a" goes, while "?" becomes the two
// characters "\?" and stays.
TEST(GapRepeats, PatternOfTheAnswers)
{
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"a", "an"}, "an"},  // one-letter answers find too much
        {{"?"}, "\\?"},       // but an escaped one is long enough
        {{"a"}, ""},
        {{" a b "}, "a\\ b"},                       // stripped, inner blank escaped
        {{"house [a", "b]"}, "house\\ \\[a|b\\]"},  // hint brackets stay part of the answers
        {{"", "x.y"}, "x\\.y"},
        {{"#$()*+-.^{|}"}, "\\#\\$\\(\\)\\*\\+\\-\\.\\^\\{\\|\\}"},
    };
    for (const auto &[answers, pattern] : cases)
        EXPECT_EQ(LXGapRepeatsHighlighter::repeat_pattern(answers), pattern) << answers.join(',').toStdString();
}

// Joins a text view, its gap table and the highlighter without a controller. Nothing connects
// them: the table is filled once, in the constructor, and a test calls mark_gap_repeats() itself
// after moving the caret. The highlighter is given the view and the table, so it is declared after
// both.
struct Editor {
    QTextEdit view;
    LXTextAttributeTable table;
    LXGapRepeatsHighlighter repeats;

    explicit Editor(const QString &text) : repeats(&view, table)
    {
        view.setPlainText(text);
        table.reset(view.toPlainText());
    }
    void caret(int position)
    {
        QTextCursor cursor = view.textCursor();
        cursor.setPosition(position);
        view.setTextCursor(cursor);
    }
    // The tinted texts, in text order.
    QStringList tinted() const
    {
        QStringList out;
        // Cuts from the text as it is now, so after an edit a range that failed to move would show
        // up as the wrong word.
        for (const Range &range : repeats.gap_repeat_ranges())
            out << view.toPlainText().mid(range.location, range.length);
        return out;
    }
};

// `caret` is a position in `text` and lies in the gap whose answers are searched; `starts` holds
// the position of each expected tint, in the order of `tinted`.
struct MatchCase {
    const char *name;
    const char *text;
    int caret;
    QStringList tinted;
    std::vector<qsizetype> starts;
};

void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}

class RepeatMatching : public ::testing::TestWithParam<MatchCase> {};

// Texts and positions are both compared, because equal words alone could hide a tint on the wrong
// occurrence. In InsideWords the gap "_he_" starts at 4, and its answer is found in "The" at 1 and
// in "then" at 10, but not at 5 inside the gap itself.
TEST_P(RepeatMatching, TintsEveryOtherPlaceOfAnAnswer)
{
    const MatchCase &c = GetParam();
    // The cases hold UTF-8 bytes, and "straße" has one; positions count the decoded characters.
    Editor editor(QString::fromUtf8(c.text));
    editor.caret(c.caret);
    editor.repeats.mark_gap_repeats();
    EXPECT_EQ(editor.tinted(), c.tinted);
    std::vector<qsizetype> starts;
    for (const Range &range : editor.repeats.gap_repeat_ranges())
        starts.push_back(range.location);
    EXPECT_EQ(starts, c.starts);
}

// In HintIsNoAnswer, splitting the whole gap at its slash would give "house [a" and "b]", which
// both occur outside it; only "house" at 0 may be tinted. In FullCaseFolding a six-letter answer
// finds seven-letter words, so a tint takes its length from the place found. In
// TouchingTheCaretAtEitherEnd the first word ends at 5, exactly where the caret stands, and is
// left out. MultiLineMatch shows that a line break does not stand for the blank in "a b".
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatMatching,
    ::testing::Values(MatchCase{"AnyCase", "The house is big. A _house_ is a HOUSE.", 22, {"house", "HOUSE"}, {4, 33}},
                      MatchCase{"InsideWords", "The _he_ then", 6, {"he", "he"}, {1, 10}},
                      MatchCase{"OneLetterAnswerDropped", "an _a/an_ and a", 4, {"an", "an"}, {0, 10}},
                      MatchCase{"EscapedAnswer", "Why? _?_ Who?", 6, {"?", "?"}, {3, 12}},
                      MatchCase{"FullCaseFolding", "STRASSE _straße_ Strasse", 10, {"STRASSE", "Strasse"}, {0, 17}},
                      MatchCase{"TouchingTheCaretAtEitherEnd", "house_house_ house", 5, {"house"}, {13}},
                      MatchCase{"FirstCharacterInAGapSkipped", "_ab_ ab _x/ab_", 9, {"ab"}, {5}},
                      MatchCase{"HintIsNoAnswer", "house [a _house [a/b]_ b]", 10, {"house"}, {0}},
                      MatchCase{"MultiLineMatch", "a\nb _a b_", 5, {}, {}}),
    [](const ::testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

// mark_gap_repeats() returns whether tints stand afterwards. Each false is checked after a call
// that did tint, so it also proves that the old tints were removed.
TEST(GapRepeats, TintColourAndTintsOnlyWhileTheCaretIsInAGap)
{
    Editor editor("an _an_ an _the_ the x");
    editor.caret(4);
    EXPECT_TRUE(editor.repeats.mark_gap_repeats());
    // The words at 0 and 8; the gap's own answer at 4 is not counted.
    ASSERT_EQ(editor.view.extraSelections().size(), 2);
    EXPECT_EQ(editor.view.extraSelections()[0].format.background().color(), LXColor::gap_repeat_bgcolor());

    editor.caret(21);  // plain text: the tints go
    EXPECT_FALSE(editor.repeats.mark_gap_repeats());
    EXPECT_TRUE(editor.tinted().isEmpty());
    // Back into the gap, so that there are tints to lose at the end of the text.
    editor.caret(4);
    EXPECT_TRUE(editor.repeats.mark_gap_repeats());
    editor.caret(22);  // the end of the text, in no gap either
    EXPECT_FALSE(editor.repeats.mark_gap_repeats());
    EXPECT_TRUE(editor.tinted().isEmpty());
    editor.caret(12);  // another gap: its answers
    EXPECT_TRUE(editor.repeats.mark_gap_repeats());
    EXPECT_EQ(editor.tinted(), (QStringList{"the"}));

    Editor short_answer("ab _ab_ _b/c_ ab");
    short_answer.caret(4);
    EXPECT_TRUE(short_answer.repeats.mark_gap_repeats());
    EXPECT_EQ(short_answer.tinted(), (QStringList{"ab", "ab"}));
    short_answer.caret(9);  // a gap whose answers are all too short: the old tints go
    EXPECT_FALSE(short_answer.repeats.mark_gap_repeats());
    EXPECT_TRUE(short_answer.tinted().isEmpty());
}

// Positions 13 to 16 run from before the opening marker to before the closing one, all within the
// same gap. The first call searches and the other three keep its result.
TEST(GapRepeats, ArrowingThroughAGapSearchesOnce)
{
    Editor editor("an apple and _an_ ant");
    for (int caret = 13; caret <= 16; ++caret) {
        editor.caret(caret);
        editor.repeats.mark_gap_repeats();
    }
    EXPECT_EQ(editor.repeats.search_count(), 1);
    // Besides the first word, these are the beginnings of "and" at 9 and "ant" at 18.
    EXPECT_EQ(editor.tinted(), (QStringList{"an", "an", "an"}));
}

// mark_gap_repeats() is not called again after either edit, so the ranges must keep up with the
// document by themselves.
TEST(GapRepeats, TintsFollowTheTextAndNeverRunPastItsEnd)
{
    Editor editor("xx ab _ab_ ab");
    editor.caret(7);
    editor.repeats.mark_gap_repeats();
    ASSERT_EQ(editor.tinted(), (QStringList{"ab", "ab"}));

    QTextCursor cursor(editor.view.document());
    cursor.insertText("123");  // before every tint
    EXPECT_EQ(editor.tinted(), (QStringList{"ab", "ab"}));
    // The first tint stood at 3, and three characters came in before it.
    EXPECT_EQ(editor.repeats.gap_repeat_ranges().front().location, 6);

    // The second tint, moved from 11 to 14, lies wholly in the part removed from 10 on.
    cursor.setPosition(10);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();  // the text shrinks under the second tint
    for (const Range &range : editor.repeats.gap_repeat_ranges())
        EXPECT_LE(range.end(), editor.view.toPlainText().size());
}

}  // namespace
