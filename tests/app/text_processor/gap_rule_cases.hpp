#pragma once
// The pairing of gap markers, one row per kind of text: every reader of the rule (the generator's
// spans, the gapping commands, the statistics, the editor's gaps and its side table, fresh and
// edit by edit) runs every row, so a reader that pairs otherwise fails on the row that shows how.

#include <QString>
#include <utility>
#include <vector>

struct GapRuleCase {
    const char *name;
    QString text;
    // Each gap from its opening marker to just past its closing one, in text order.
    std::vector<std::pair<qsizetype, qsizetype>> gaps;
};

inline const std::vector<GapRuleCase> &gap_rule_cases()
{
    static const std::vector<GapRuleCase> cases = {
        {"Empty", QString(), {}},
        {"NoMarker", QStringLiteral("no gaps here"), {}},
        {"OneGap", QStringLiteral("a _house_ b"), {{2, 9}}},
        {"MarkersAtBothEnds", QStringLiteral("_ab_"), {{0, 4}}},
        {"LoneMarker", QStringLiteral("_"), {}},
        {"LoneMarkerInAWord", QStringLiteral("a _house"), {}},
        {"LoneMarkerBehindAGap", QStringLiteral("_a_ b_c"), {{0, 3}}},
        {"EmptyGapIsNoGap", QStringLiteral("a __ b"), {}},
        {"EmptyGapPairsWithTheNextMarker", QStringLiteral("__ _a_"), {{0, 4}}},
        {"MarkerRightBehindTheOpeningOneIsText", QStringLiteral("__x_"), {{0, 4}}},
        {"ThreeMarkers", QStringLiteral("___"), {{0, 3}}},
        {"FourMarkers", QStringLiteral("____"), {{0, 3}}},
        {"EqualGapsSideBySide", QStringLiteral("_a__a_"), {{0, 3}, {3, 6}}},
        {"StrayMarkerShiftsThePairs", QStringLiteral("_ _a_ _b_"), {{0, 3}, {4, 7}}},
        {"MarkerInsideAWord", QStringLiteral("Haus_t\u00fc_r"), {{4, 8}}},
        {"LineBreakInside", QStringLiteral("_one\ntwo_ x"), {{0, 9}}},
        {"WindowsLineBreakInside", QStringLiteral("_a\r\nb_"), {{0, 6}}},
        {"LineBreakAlone", QStringLiteral("_\n_"), {{0, 3}}},
        {"LineSeparatorInside", QStringLiteral("_a\u2028b_"), {{0, 5}}},
        {"AnswersHintAndCreditsAreGapText", QStringLiteral("_house/home [h/x] (2)_."), {{0, 22}}},
        {"BackslashEscapesNothing", QStringLiteral("a\\_b_ c"), {{2, 5}}},
        {"SurrogatePairInside", QStringLiteral("_\U0001F600_"), {{0, 4}}},
        {"HalfASurrogatePairInside", QStringLiteral("_") + QChar(0xD83D) + QStringLiteral("_"), {{0, 3}}},
        {"ManyGaps", QStringLiteral("_a_ _b_ _c_\n_d_ _e_"), {{0, 3}, {4, 7}, {8, 11}, {12, 15}, {16, 19}}},
    };
    return cases;
}
