/*
 * Checks what the gap pattern captures between markers and how a numbering function prefixes
 * successive texts.
 */
#include "text_processor/lx_text_processor.hpp"

#include <gtest/gtest.h>

TEST(LXTextProcessor, GapPatternPairsMarkersFromTheLeft)
{
    struct Case {
        QString text;
        QStringList inner;  // group 1 of every match, in order
    };
    // A gap needs one character inside, so in "__x_" the second marker becomes text; in "_a_b_c_"
    // b falls between two finished matches.
    const QList<Case> cases = {
        {"_", {}},
        {"__", {}},
        {"a _b_ c", {"b"}},
        {"_line\nbreak_", {"line\nbreak"}},
        {"__x_", {"_x"}},
        {"___", {"_"}},
        {"_a_b_c_", {"a", "c"}},
        {"_a_ _", {"a"}},
        {"_𝔸 [hint] (2cr)_", {"𝔸 [hint] (2cr)"}},
    };
    for (const Case &c : cases) {
        QStringList inner;
        for (const auto &match : LXTextProcessor::gap_regex().findAll(c.text))
            inner << match.group(1);
        EXPECT_EQ(inner, c.inner) << c.text.toStdString();
    }
}

TEST(LXTextProcessor, NumberBlocksCountEachOnTheirOwn)
{
    auto first = LXTextProcessor::number_block();
    EXPECT_EQ(first("x"), "1 x");
    EXPECT_EQ(first("y"), "2 y");
    EXPECT_EQ(first("z"), "3 z");
    // Made after the first has reached 3, it still starts at 1: the count belongs to each returned
    // function.
    auto second = LXTextProcessor::number_block();
    EXPECT_EQ(second(""), "1 ");
}
