#include "linguistics/lx_string_processor.hpp"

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

TEST(LXStringProcessor, RemovingGapsDeletesEveryMarkerAndNothingElse)
{
    struct Case {
        const char *text;
        const char *expected;
        bool removed;
    };
    const Case cases[] = {
        {"kein Marker hier", "kein Marker hier", false},
        {"ein _Haus_ steht", "ein Haus steht", true},
        {"  _eingerückt_ bleibt\n\t_auch_ hier", "  eingerückt bleibt\n\tauch hier", true},
        {"Wo_rt und _a/b/c [Hinweis/x] (2cr)_ bleiben", "Wort und a/b/c [Hinweis/x] (2cr) bleiben", true},
        {"_", "", true},
        {"__\n__", "\n", true},
    };
    for (const Case &c : cases) {
        LXStringProcessor processor;
        processor.set_src_string(QString::fromUtf8(c.text));
        EXPECT_EQ(processor.remove_all_gaps(), c.removed) << c.text;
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
