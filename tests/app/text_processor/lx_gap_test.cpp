/*
 * Checks what a single gap makes of its markup under given settings: the text shown in the
 * exercise, the credits, the key and the hint. Settings travel one way: a test writes them into
 * the document's configuration, reads a snapshot from it and hands that to the gap it builds, so
 * the order of apply, read and construct matters. A change applied later reaches only gaps built
 * from a newer snapshot. Several tests use this to set two modes side by side on the same markup.
 */
#include "../base/fake_document.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"

#include <gtest/gtest.h>

namespace {

using Settings = QList<QPair<QString, QVariant>>;

// n counts repeats, not characters, so a longer fill string gives a longer result: fill(6, "$1")
// is twelve characters.
QString fill(int n, const QString &character = "_")
{
    return character.repeated(n);
}

// GoogleTest builds a new fixture for each test, so no setting passes from one test to the next.
// Within a test they add up: apply sets just the keys it is given and leaves the others as an
// earlier call left them.
class Gap : public ::testing::Test {
protected:
    void apply(const Settings &settings)
    {
        for (const auto &[key, value] : settings)
            doc.set(key, value);
    }

    // The settings as they are now, for a gap made now.
    LXGapSettings settings() const { return LXGapSettings::read(*doc.config); }

    FakeDocument doc;
};

const QVariant BEHIND_GAPS = qint64(LXTextProcessor::HINT_BEHIND_GAPS);
const QVariant EQUAL = qint64(LXTextProcessor::GAP_EQUAL_SIZING);

}  // namespace

// Fills come to two characters per counted letter unless a case sets the length: "house" gives 10.
// A space splits the answer into words with a fill each, so "New York" gives 6 and 8; with
// hint_multiple_words off it is one run of 16, the space counted too. Equal sizing gives 2 per
// run, however long. Text in angle brackets adds no fill but stays in the key, while square
// brackets and credits leave the key. Of two credits marks the first counts, even at 0.
TEST_F(Gap, MarkupGivesFillBracketCreditsAndKey)
{
    struct Case {
        QString gap;
        Settings settings;
        QString text;
        qint64 credits;
        QString key;
    };
    const QList<Case> cases = {
        {"_house_", {}, fill(10) + "(1cr)", 1, "_house_"},
        {"_house (3cr)_", {}, fill(10) + "(3cr)", 3, "_house_"},
        {"_house (3 cr)_", {}, fill(10) + "(3cr)", 3, "_house_"},
        {"_house (0cr) (5cr)_", {}, fill(10) + "(0cr)", 0, "_house_"},
        {"_house (٣cr)_", {}, fill(10) + "(3cr)", 3, "_house_"},  // digits of any script
        {"_x (99999999999999999999cr)_", {}, fill(2) + "(2147483647cr)", 2147483647, "_x_"},
        {"_New York_", {}, fill(6) + " " + fill(8) + "(1cr)", 1, "_New York_"},
        {"_New York_", {{"hint_multiple_words", false}}, fill(16) + "(1cr)", 1, "_New York_"},
        {"_New\nYork_", {}, fill(6) + " " + fill(8) + "(1cr)", 1, "_New York_"},
        {"_New\n\nYork_", {}, fill(6) + "  " + fill(8) + "(1cr)", 1, "_New  York_"},
        {"_New \n\n York_", {}, fill(6) + " " + fill(8) + "(1cr)", 1, "_New York_"},
        {"_New\t York_", {}, fill(6) + "  " + fill(8) + "(1cr)", 1, "_New  York_"},
        {"_New York_", {{"gap_sizing_mode", EQUAL}}, fill(2) + " " + fill(2) + "(1cr)", 1, "_New York_"},
        {"_New York_",
         {{"gap_sizing_mode", EQUAL}, {"hint_multiple_words", false}},
         fill(2) + "(1cr)",
         1,
         "_New York_"},
        {"_went <past>_", {}, fill(8) + "(1cr)", 1, "_went <past>_"},
        {"_went <past>_", {{"hint_multiple_words", false}}, fill(8) + "(1cr)", 1, "_went <past>_"},
        {"_went <past of go>_", {}, fill(8) + "(1cr)", 1, "_went <past of go>_"},
        {"_went <past>_", {{"gap_sizing_mode", EQUAL}}, fill(2) + "(1cr)", 1, "_went <past>_"},
        {"_it's_", {}, fill(6) + "(1cr)", 1, "_it's_"},
        {"_it's_", {{"hint_remove_punctuation", false}}, fill(8) + "(1cr)", 1, "_it's_"},
        {"_Straße_", {{"gap_length", qint64(1)}, {"gap_fill_character", "$1"}}, fill(6, "$1") + "(1cr)", 1, "_Straße_"},
        {"_😀_", {}, fill(2) + "(1cr)", 1, "_😀_"},
        {"_house/home_", {}, fill(10) + "(1cr)", 1, "_house/home_"},
        {"_house/home [building]_", {}, fill(10) + "(1cr)", 1, "_house/home_"},
        {"_went [go]_", {}, fill(8) + "(1cr)", 1, "_went_"},
        {"_went [go]_", {{"hint_show_mode", BEHIND_GAPS}}, fill(8) + "(go 1cr)", 1, "_went_"},
        {"_went [go] (2cr)_", {{"hint_show_mode", BEHIND_GAPS}}, fill(8) + "(go 2cr)", 2, "_went_"},
        {"_went (2cr) [go]_", {}, fill(8) + "(2cr)", 2, "_went_"},
        {"_went [go]_", {{"hint_show_mode", BEHIND_GAPS}, {"gap_show_credits", false}}, fill(8) + "(go)", 1, "_went_"},
        {"_house_", {{"gap_show_credits", false}}, fill(10), 1, "_house_"},
        {"_house [ ]_",
         {{"hint_show_mode", BEHIND_GAPS}, {"gap_show_credits", false}},
         fill(10) + "(house)",
         1,
         "_house_"},
        {"_house_", {{"gap_number_gaps", true}}, "4" + fill(10) + "(1cr)", 1, "_house_"},
        {"_ _", {}, "(1cr)", 1, "__"},
        {"_ _", {{"gap_sizing_mode", EQUAL}}, "(1cr)", 1, "__"},
        {"_ _", {{"gap_sizing_mode", EQUAL}, {"hint_multiple_words", false}}, fill(2) + "(1cr)", 1, "__"},
        {"_Mr. Smith_", {}, fill(4) + " " + fill(10) + "(1cr)", 1, "_Mr. Smith_"},
        {"_5.5%_", {}, fill(4) + "(1cr)", 1, "_5.5%_"},
    };
    for (const Case &c : cases) {
        // A fresh configuration drops what the case before had set; without it, equal sizing would
        // carry on into rows that expect the default.
        doc.config = std::make_unique<LXTextProcessingConfig>();
        apply(c.settings);
        LXGap gap(c.gap, settings());
        // Numbered in every case, so the rows also show that the 4 stays out of the text unless
        // gap_number_gaps is on.
        gap.set_numbering(4);
        EXPECT_EQ(gap.credits(), c.credits) << c.gap.toStdString();
        EXPECT_EQ(gap.to_s(), c.text) << c.gap.toStdString();
        EXPECT_EQ(gap.key_s(), c.key) << c.gap.toStdString();
    }
}

// A gap keeps the settings it was made with, a gap of a request and one made on its own alike:
// later changes of the settings do not reach it.
TEST_F(Gap, SettingsStayWithTheGap)
{
    apply({{"gap_number_gaps", true}, {"gap_fill_character", "*"}, {"hint_show_mode", BEHIND_GAPS}});
    LXOutputBudget budget(0);
    const LXHintSpelling spelling("went go");
    // The view points at a literal, which lives as long as the program, so the markup outlasts the
    // gap that was given it.
    LXGap request_gap(QStringView(u"_went [go] (2cr)_"), settings(), spelling, budget,
                      platform::RandomSource::shared());
    LXGap own_gap("_went [go] (2cr)_", settings());
    // Both gaps exist by now. Had either read these values, the number 2, the stars or the hint
    // "go" would be missing from the text expected below.
    apply({{"gap_number_gaps", false}, {"gap_fill_character", "_"}, {"hint_show_mode", qint64(0)}});
    for (LXGap *gap : {&request_gap, &own_gap}) {
        gap->set_numbering(2);
        EXPECT_EQ(gap->to_s(), "2" + fill(8, "*") + "(go 2cr)");
        EXPECT_EQ(gap->key_s(), "_went_");
    }
}

// A choice list behind the gap takes the place of both fill and credits, leaving the number and
// the hint. The comparisons hold because the gap keeps one hint: a second one, shuffled anew,
// could list the options in another order than the text.
TEST_F(Gap, MultipleChoiceBehindTheGapIsTheHintAlone)
{
    apply({{"hint_show_mode", BEHIND_GAPS}, {"gap_number_gaps", true}});
    platform::RandomSource::shared().seed(3);
    LXGap gap("_went [go/went/gone]_", settings());
    gap.set_numbering(3);
    const QString text = gap.to_s();
    EXPECT_EQ(text, "3" + gap.hint()->to_s());
    EXPECT_EQ(gap.key_s(), "_" + gap.hint()->key_s().join(u' ') + "_");
    // The answer written before the bracket is the option ticked.
    EXPECT_TRUE(gap.key_s().contains(LXGapHint::CORRECT_MARKER + " went"));

    apply({{"hint_show_mode", qint64(LXTextProcessor::HINT_BEFORE_TEXT)}, {"gap_number_gaps", false}});
    LXGap plain("_went [go/went/gone]_", settings());
    EXPECT_EQ(plain.alternatives(), (QStringList{"went"}));
    EXPECT_EQ(plain.to_s(), fill(8) + "(1cr)");
    EXPECT_EQ(plain.key_s(), "_went_");
}

// Gaps with no answer at all have the empty answer: an empty fill, credits and a key.
TEST_F(Gap, GapsWithoutAnswerHaveTheEmptyAnswer)
{
    const QList<QPair<QString, qint64>> cases = {{"___", 1}, {"_/_", 1}, {"_(2cr)_", 2}, {"_//_", 1}};
    for (const auto &[markup, credits] : cases) {
        for (const QVariant &mode : {QVariant(qint64(0)), BEHIND_GAPS}) {
            apply({{"hint_show_mode", mode}});
            LXGap gap(markup, settings());
            EXPECT_EQ(gap.credits(), credits) << markup.toStdString();
            const QString text = gap.to_s();
            EXPECT_TRUE(text.endsWith(QString("(%1cr)").arg(credits)) || text.endsWith("__")) << text.toStdString();
            EXPECT_FALSE(gap.key_s().isEmpty());
        }
    }
    // Still under the mode the loop applied last, behind the gaps. No answer means an empty list
    // here, not a list holding one empty string.
    LXGap gap("___", settings());
    EXPECT_TRUE(gap.alternatives().isEmpty());
}

TEST_F(Gap, HintSourceFollowsTheHintModeAtTheFirstRequest)
{
    // A bracket that holds a choice list is the hint behind the gaps only; before the text the
    // gap is an ordinary gap of its answer. A gap keeps the hint it made first.
    LXGap gap("_a [b/c] d_", settings());
    // The bracket is cut from the middle, and the words on either side join with a single space.
    EXPECT_EQ(gap.hint()->to_s(), "a d");
    apply({{"hint_show_mode", BEHIND_GAPS}, {"hint_remove_punctuation", false}});
    EXPECT_EQ(gap.hint()->to_s(), "a d");
    // Only the snapshot differs from the gap above: made after the change, this one takes the
    // bracket as its choice list.
    EXPECT_TRUE(LXGap("_a [b/c] d_", settings()).hint()->is_alternatives());
    EXPECT_EQ(LXGap("_a [b] c [d]_", settings()).hint()->to_s(), "b");
    // The capital goes but the exclamation mark stays, because hint_remove_punctuation was turned
    // off above. The credits mark does not join the hint.
    EXPECT_EQ(LXGap("_went. [Go!] (2cr)_", settings()).hint()->to_s(), "go!");
}
