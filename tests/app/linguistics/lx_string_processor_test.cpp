#include "linguistics/lx_string_processor.hpp"

#include "gap_forms.hpp"

#include <gtest/gtest.h>

using platform::text::Regex;

TEST(LXStringProcessor, KeepsItsOwnCopiesOfTheText)
{
    LXStringProcessor fresh;
    EXPECT_EQ(fresh.src_string(), "LXTextProcessor default process string");
    EXPECT_EQ(fresh.process_string(), fresh.src_string());
    EXPECT_NE(&fresh.process_string(), &fresh.src_string());

    QString caller = "ein _Haus_ am See";
    LXStringProcessor processor;
    processor.set_src_string(caller);
    ASSERT_TRUE(processor.remove_all_gaps());
    EXPECT_EQ(processor.process_string(), "ein Haus am See");
    EXPECT_EQ(processor.src_string(), "ein _Haus_ am See");
    EXPECT_EQ(caller, "ein _Haus_ am See");

    // A second text drops whatever was done to the first.
    processor.set_src_string("zwei _Wege_");
    EXPECT_EQ(processor.process_string(), "zwei _Wege_");
    EXPECT_EQ(processor.process(), "zwei _Wege_");
}

class RemovedGapForm : public ::testing::TestWithParam<gap_forms::Form> {};

TEST_P(RemovedGapForm, LeavesTheFirstAnswerAlone)
{
    const gap_forms::Form &form = GetParam();
    LXStringProcessor processor;
    processor.set_src_string("vor " + form.markup + " nach");
    ASSERT_TRUE(processor.remove_all_gaps());
    EXPECT_EQ(processor.process_string(), "vor " + form.removed + " nach");
}

INSTANTIATE_TEST_SUITE_P(, RemovedGapForm, ::testing::ValuesIn(gap_forms::forms()),
                         [](const auto &info) { return gap_forms::test_name(info.param); });

TEST(LXStringProcessor, RemovingGapsKeepsTheTextAroundThemAndDeletesLoneMarkers)
{
    struct Case {
        const char *text;
        const char *expected;
        const char *lone_kept;  // the same with LoneMarkers::Keep
        bool removed;
    };
    const Case cases[] = {
        {"kein Marker hier", "kein Marker hier", "kein Marker hier", false},
        {"  _eingerückt_ bleibt\n\t_auch_ hier", "  eingerückt bleibt\n\tauch hier", "  eingerückt bleibt\n\tauch hier",
         true},
        // Pairs are read from the left: the last of an odd count pairs with none.
        {"a _b/c_ d _e", "a b d e", "a b d _e", true},
        {"_", "", "_", true},
        {"__ x", " x", "__ x", true},
        // A gap of white space alone leaves nothing.
        {"a _ _ b", "a  b", "a  b", true},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        LXStringProcessor processor;
        processor.set_src_string(text);
        EXPECT_EQ(processor.remove_all_gaps(), c.removed) << c.text;
        EXPECT_EQ(processor.process_string(), QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(LXStringProcessor::without_gaps(text, LXStringProcessor::LoneMarkers::Keep),
                  QString::fromUtf8(c.lone_kept))
            << c.text;
    }
}

// A blank inside a gap, between its answer and a marker, was all that kept the answer apart from
// the word behind or before the gap: removing the gap ran the two words together.
TEST(LXStringProcessor, RemovedGapsNeverRunTwoWordsTogether)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"I _like _it.", "I like it."},
        {"I_ like_ it.", "I like it."},
        {"I _like [mögen] _it.", "I like it."},
        {"I _like (2cr) _it.", "I like it."},
        {"I _like\n_it.", "I like\nit."},
        {"I _like  _it.", "I like  it."},
        // A blank outside already keeps them apart: none is added.
        {"I _like _ it.", "I like it."},
        {"I _ like_ it.", "I like it."},
        {"I\n_ like _\nit.", "I\nlike\nit."},
        // At the start and the end of the text nothing is beside the gap.
        {"_ I _like", "I like"},
        {"I _like _", "I like"},
        // A gap of blanks alone between two words leaves them apart.
        {"a_ _b", "a b"},
        {"a _ _ b", "a  b"},
        // Two gaps side by side keep one blank between their answers.
        {"_a __ b_", "a b"},
        {"_a _x_ b_ c", "a x b c"},
        // Without a blank inside, the gap stood against the word as written.
        {"_Haus [noun]_tür", "Haustür"},
        {"I _like_it.", "I likeit."},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        LXStringProcessor processor;
        processor.set_src_string(text);
        processor.remove_all_gaps();
        EXPECT_EQ(processor.process_string(), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(LXStringProcessor, GappingByPatternWrapsGroupThreeAndKeepsGroupOne)
{
    LXStringProcessor processor;
    processor.set_src_string("one two three four");
    EXPECT_FALSE(processor.gap_all_for_regex(Regex("((x) )(y)")));
    EXPECT_EQ(processor.process_string(), "one two three four");

    // Replacement texts are literal: "$1" and "\" in the text are not group references.
    processor.set_src_string("a $1 b \\1 c");
    EXPECT_TRUE(processor.gap_all_for_regex(Regex("((\\S+ ){1}+)(\\S+)")));
    EXPECT_EQ(processor.process_string(), "a _$1_ b _\\1_ c");
}

TEST(LXStringProcessor, BlankTextIgnoresOneTrailingLineBreak)
{
    for (const char *blank : {"", "\n", "\r", "\r\n"})
        EXPECT_TRUE(LXStringProcessor::is_blank_text(blank)) << blank;
    for (const char *text : {"\n\n", "\r\n\n", " ", "a"})
        EXPECT_FALSE(LXStringProcessor::is_blank_text(text)) << text;
}
