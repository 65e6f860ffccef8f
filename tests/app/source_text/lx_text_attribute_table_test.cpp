// The attribute table against a fresh read of the text: after every kind of edit, its gaps are
// those LXGapSyntax::gap_spans pairs in the new text, and its hints and keys what ICU's patterns
// find in them; gaps the edit did not
// touch keep their identity; and every character outside the reported change shows what it
// showed before.

#include "source_text/lx_text_attribute_table.hpp"

#include "../text_processor/gap_rule_cases.hpp"
#include "platform/foundation/invariants.hpp"
#include "platform/text/icu_text.hpp"
#include "platform/text/word_edges.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <random>

// Plants faults in the table's state, past the bookkeeping that keeps it whole.
class LXTextAttributeTableProbe {
public:
    static void swap_markers(LXTextAttributeTable &table, std::size_t a, std::size_t b)
    {
        std::swap(table.base_[a], table.base_[b]);
    }
    static void move_marker(LXTextAttributeTable &table, std::size_t index, qsizetype by) { table.base_[index] += by; }
    static void close_gap_at(LXTextAttributeTable &table, std::size_t gap, std::int32_t marker)
    {
        table.gaps_[gap].close = marker;
    }
};

namespace {

using Table = LXTextAttributeTable;
using Range = platform::TextRange;

struct Expected {
    Range range;
    Range hint;  // length 0 with location -1: none
    Range key;   // length 0: none
    friend bool operator==(const Expected &, const Expected &) = default;
};

std::ostream &operator<<(std::ostream &out, const Expected &e)
{
    return out << "gap(" << e.range.location << "," << e.range.length << ") hint(" << e.hint.location << ","
               << e.hint.length << ") key(" << e.key.location << "," << e.key.length << ")";
}

// The gap's text with what folding its white space makes a blank ("\n", "\t", a run of white
// space) blanked character by character: the generator reads the gap folded, and the positions
// stay those of the text.
QString blanked(const QString &gap)
{
    static const platform::text::Regex white_space(QStringLiteral("\\n|\\t|\\s\\s+"));
    QString out = gap;
    for (const platform::text::RegexMatch &match : white_space.findAll(gap))
        out.replace(match.start, match.length(), QString(match.length(), u' '));
    return out;
}

// The right option of the choice list [open, close) of `gap` as its stretch: the first option
// that is one of the gap's answers; else the first that is one of them as two spellings of a word
// compare (marks alone spell none); else the first; none when it is empty.
Range right_option(const QString &gap, qsizetype open, qsizetype close)
{
    const QStringList answers = LXGap(gap).alternatives();
    const QStringList options = gap.mid(open + 1, close - open - 1).split(u'/');
    QStringList compared_answers;
    for (const QString &answer : answers)
        compared_answers << platform::WordEdges::comparable(answer);
    std::optional<qsizetype> right;
    for (qsizetype i = 0; i < options.size() && !right; ++i) {
        if (answers.contains(options[i].trimmed()))
            right = i;
    }
    for (qsizetype i = 0; i < options.size() && !right; ++i) {
        const QString compared = platform::WordEdges::comparable(options[i]);
        if (!compared.isEmpty() && compared_answers.contains(compared))
            right = i;
    }
    qsizetype start = open + 1;
    for (qsizetype i = 0; i < right.value_or(0); ++i)
        start += options[i].size() + 1;
    const QString &option = options[right.value_or(0)];
    return option.isEmpty() ? Range{-1, 0} : Range{start, option.size()};
}

// A fresh read: the gaps as the one pairing rule finds them, then what the pattern "\[.*?\]"
// finds in the gap as the generator reads it, and in a choice list the right option.
std::vector<Expected> reference(const QString &text)
{
    static const platform::text::Regex hint_pattern(QStringLiteral("\\[.*?\\]"));
    std::vector<Expected> out;
    for (const LXGapSyntax::Span &span : LXGapSyntax::gap_spans(text)) {
        Expected e{{span.start, span.end - span.start}, {-1, 0}, {-1, 0}};
        const QString gap = text.mid(span.start, span.end - span.start);
        if (const auto hint = hint_pattern.findFirst(blanked(gap))) {
            e.hint = {span.start + hint->start, hint->length()};
            if (gap.mid(hint->start, hint->length()).contains(u'/')) {
                const Range key = right_option(gap, hint->start, hint->end - 1);
                if (key.length > 0)
                    e.key = {span.start + key.location, key.length};
            }
        }
        out.push_back(e);
    }
    return out;
}

std::vector<Expected> table_gaps(const Table &table, const QString &text)
{
    std::vector<Expected> out;
    for (qsizetype i = 0; i < table.gap_count(); ++i) {
        const Table::GapInfo info = table.gap(i, text);
        out.push_back({info.range, info.has_hint ? info.hint : Range{-1, 0}, info.has_key ? info.key : Range{-1, 0}});
    }
    return out;
}

// Per character: the run kind (0 none, 1 gap, 2 hint, 3 key) and the gap's id.
struct Shown {
    int kind = 0;
    std::uint64_t id = 0;
    friend bool operator==(const Shown &, const Shown &) = default;
};

std::vector<Shown> shown(const Table &table, const QString &text)
{
    std::vector<Shown> out(std::size_t(text.size()));
    for (const Table::Run &run : table.runs_in(text, 0, text.size()))
        for (qsizetype i = run.start; i < run.start + run.length; ++i)
            out[std::size_t(i)].kind = 1 + int(run.kind);
    for (qsizetype g = 0; g < table.gap_count(); ++g) {
        const Range r = table.gap_range(g);
        for (qsizetype i = r.location; i < r.end(); ++i)
            out[std::size_t(i)].id = table.gap_id(g);
    }
    return out;
}

// Applies an edit to text and table and checks everything the head comment promises.
Table::EditResult edit_and_check(Table &table, QString &text, qsizetype position, qsizetype removed,
                                 const QString &inserted, qsizetype report_before = 0, qsizetype report_after = 0)
{
    const QString before = text;
    const std::vector<Shown> old_shown = shown(table, before);
    text.replace(position, removed, inserted);
    // A wider window, as QTextDocument sometimes reports one.
    const qsizetype p = std::max<qsizetype>(0, position - report_before);
    const qsizetype extra_after = std::min(report_after, before.size() - position - removed);
    const Table::EditResult result =
        table.apply_edit(text, p, position - p + removed + extra_after, position - p + inserted.size() + extra_after);
    std::vector<qsizetype> markers, table_markers;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'_')
            markers.push_back(i);
    for (qsizetype i = 0; i < table.marker_count(); ++i)
        table_markers.push_back(table.marker_position(i));
    EXPECT_EQ(table_markers, markers) << "after editing \"" << before.toStdString() << "\" at " << position;
    EXPECT_EQ(table_gaps(table, text), reference(text))
        << "after editing \"" << before.toStdString() << "\" into \"" << text.toStdString() << "\" (" << position << ","
        << removed << ",\"" << inserted.toStdString() << "\" window " << p << ")";
    const std::vector<Shown> new_shown = shown(table, text);
    const qsizetype delta = inserted.size() - removed;
    for (qsizetype x = 0; x < text.size(); ++x) {
        if (x >= position && x < position + inserted.size())
            continue;
        if (x >= result.changed.location && x < result.changed.end())
            continue;
        const qsizetype old_x = x < position ? x : x - delta;
        EXPECT_EQ(new_shown[std::size_t(x)], old_shown[std::size_t(old_x)])
            << "character " << x << " of \"" << text.toStdString() << "\" changed outside the reported range ("
            << result.changed.location << "," << result.changed.length << ")";
    }
    return result;
}

TEST(TextAttributeTable, ReadsGapsHintsAndKeysAsThePatternsDo)
{
    const QString texts[] = {
        "x_b_y",
        "__",
        "__x_",
        "_a_b_c_",
        "_one\ntwo_",
        "_",
        "no markers",
        "_a__a_",
        "_house [a/b]_",
        "_house [hint]_",
        "_a [b] [c/d]_",
        "_a [b\nc]_",
        "_[/b]_",
        "_[a/b/c] [x/y]_",
        "_a [b\u2028c] [d/e]_",
        "x [a/b] _y_ [c/d]",
    };
    for (const QString &text : texts) {
        Table table;
        table.reset(text);
        EXPECT_EQ(table_gaps(table, text), reference(text)) << text.toStdString();
    }
}

std::vector<std::pair<qsizetype, qsizetype>> gap_ranges(const Table &table)
{
    std::vector<std::pair<qsizetype, qsizetype>> out;
    for (qsizetype i = 0; i < table.gap_count(); ++i)
        out.emplace_back(table.gap_range(i).location, table.gap_range(i).end());
    return out;
}

// Every row of the shared table: read at once, typed one character at a time, and typed from the
// end backwards (each marker typed at the top flips the pairing of all behind it).
TEST(TextAttributeTable, PairsEveryRowOfTheGapRuleTable)
{
    for (const GapRuleCase &c : gap_rule_cases()) {
        SCOPED_TRACE(c.name);
        Table read;
        read.reset(c.text);
        EXPECT_EQ(gap_ranges(read), c.gaps);
        Table forwards, backwards;
        forwards.reset(QString());
        backwards.reset(QString());
        for (qsizetype n = 1; n <= c.text.size(); ++n) {
            forwards.apply_edit(c.text.first(n), n - 1, 0, 1);
            backwards.apply_edit(c.text.last(n), 0, 0, 1);
        }
        EXPECT_EQ(gap_ranges(forwards), c.gaps);
        EXPECT_EQ(gap_ranges(backwards), c.gaps);
    }
}

TEST(TextAttributeTable, EqualGapsAreTwoGapsAndPairingRunsFromTheLeft)
{
    Table table;
    table.reset("_a__a_");
    ASSERT_EQ(table.gap_count(), 2);
    EXPECT_NE(table.gap_id(0), table.gap_id(1));
    EXPECT_EQ(table.gap_range(0), (Range{0, 3}));
    EXPECT_EQ(table.gap_range(1), (Range{3, 3}));

    table.reset("__x_");  // the second marker is the gap's first character
    ASSERT_EQ(table.gap_count(), 1);
    EXPECT_EQ(table.gap_range(0), (Range{0, 4}));

    table.reset("_a_ _b_ _c_");
    QString text = "_a_ _b_ _c_";
    edit_and_check(table, text, 0, 0, "_");  // one stray marker flips every later pair
    EXPECT_EQ(table.gap_range(0), (Range{0, 2 + 1 + 1}));
}

TEST(TextAttributeTable, RunsSplitAGapIntoGapHintAndKeyPieces)
{
    const QString text = "x _house [a/b]_ y";
    Table table;
    table.reset(text);
    using K = Table::RunKind;
    const std::vector<Table::Run> expected = {
        {2, 7, K::Gap}, {9, 1, K::Hint}, {10, 1, K::Key}, {11, 3, K::Hint}, {14, 1, K::Gap}};
    EXPECT_EQ(table.runs_in(text, 0, text.size()), expected);
    // Cut to a window.
    const std::vector<Table::Run> cut = {{5, 4, K::Gap}, {9, 1, K::Hint}, {10, 1, K::Key}};
    EXPECT_EQ(table.runs_in(text, 5, 11), cut);
}

struct EditCase {
    const char *name;
    const char *text;
    int position;
    int removed;
    const char *inserted;
    bool structural;
    // For each gap after the edit: the index of the gap before it whose identity it keeps, or -1.
    std::vector<int> kept;
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTable, ShiftsOrRepairsAndKeepsUntouchedGaps)
{
    const EditCase &c = GetParam();
    QString text = QString::fromUtf8(c.text);
    Table table;
    table.reset(text);
    std::vector<std::uint64_t> old_ids;
    for (qsizetype i = 0; i < table.gap_count(); ++i)
        old_ids.push_back(table.gap_id(i));

    const Table::EditResult result = edit_and_check(table, text, c.position, c.removed, QString::fromUtf8(c.inserted));
    EXPECT_EQ(result.structural, c.structural);
    ASSERT_EQ(table.gap_count(), qsizetype(c.kept.size()));
    for (qsizetype i = 0; i < table.gap_count(); ++i) {
        if (c.kept[std::size_t(i)] >= 0)
            EXPECT_EQ(table.gap_id(i), old_ids[std::size_t(c.kept[std::size_t(i)])]) << "gap " << i;
        else
            for (const std::uint64_t id : old_ids)
                EXPECT_NE(table.gap_id(i), id) << "gap " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditTable,
    ::testing::Values(EditCase{"TypingInsideAGap", "ab _cd_ ef _gh_", 5, 0, "x", false, {-1, 1}},
                      EditCase{"TypingBeforeAGap", "ab _cd_ ef _gh_", 0, 0, "xy", false, {0, 1}},
                      EditCase{"TypingAfterTheLastGap", "ab _cd_ ef _gh_", 15, 0, "z", false, {0, 1}},
                      EditCase{"TypingBetweenGaps", "ab _cd_ ef _gh_", 8, 1, "", false, {0, 1}},
                      EditCase{"TypingRightBeforeAnOpeningMarker", "ab _cd_", 3, 0, "q", false, {0}},
                      EditCase{"TypingRightBeforeAClosingMarker", "ab _cd_", 6, 0, "q", false, {-1}},
                      EditCase{"TypingAHintIntoAGap", "_house_ _x_", 6, 0, " [a/b]", false, {-1, 1}},
                      EditCase{"MarkerTypedAtTheTop", "ab _cd_ ef _gh_ ij _kl_", 0, 0, "_", true, {-1, -1, -1}},
                      EditCase{"MarkerDeletedAtTheTop", "_ab _cd_ ef _gh_ ij _kl_", 0, 1, "", true, {-1, -1, -1}},
                      EditCase{"ClosingMarkerDeleted", "_a_ _b_ _c_", 2, 1, "", true, {-1, -1}},
                      EditCase{"WholeGapDeleted", "_a_ _b_ _c_", 4, 3, "", true, {0, 2}},
                      EditCase{"GapTypedBetweenGaps", "_a_ x _c_", 4, 1, "_y_", true, {0, -1, 1}},
                      EditCase{"PasteAcrossGaps", "_a_ _b_ _c_ _d_", 2, 7, "_ new _ x _y", true, {-1, -1, -1}},
                      EditCase{"PasteReplacingEverything", "_a_ _b_", 0, 7, "_c_", true, {-1}},
                      EditCase{"MarkerMakesDoubleMarkerGap", "_ x_ _y_", 1, 0, "_", true, {-1, 1}},
                      EditCase{"TypingBetweenAdjacentMarkers", "__x_ _y_", 1, 0, "a", true, {-1, -1}},
                      EditCase{"DeletingMakesMarkersAdjacent", "_a_x_ _y_", 1, 1, "", true, {-1, -1}},
                      EditCase{"PasteKeepsTheGapsBehindIt", "_a_ b _c_", 4, 1, "_x_", true, {0, -1, 1}},
                      EditCase{"LineBreakInsideMultiLineGap", "_one\ntwo_ _x_", 4, 0, "\n", false, {-1, 1}}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

TEST(TextAttributeTable, RandomEditsAgreeWithAFreshRead)
{
    std::mt19937 random(12);
    const QString alphabet = "ab_[]/ \n_";
    auto random_text = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random)];
        return text;
    };
    for (int round = 0; round < 150; ++round) {
        QString text = random_text(std::uniform_int_distribution<int>(0, 40)(random));
        Table table;
        table.reset(text);
        for (int step = 0; step < 20; ++step) {
            const qsizetype position = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
            const qsizetype removed =
                std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(5, text.size() - position))(random);
            const QString inserted = random_text(std::uniform_int_distribution<int>(0, 4)(random));
            const qsizetype wider = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 2 : 0;
            edit_and_check(table, text, position, removed, inserted, wider, wider);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Edits that come while the pairing after an earlier one is still open (only a window of the text
// was asked for in between, as the highlighter asks for the lines in view): the gaps and their
// hints are still those of a fresh read, wherever and whenever they are asked for.
TEST(TextAttributeTable, EditsWhileThePairingIsOpenAgreeWithAFreshRead)
{
    std::mt19937 random(36);
    const QString alphabet = "ab_ _[]/_";
    auto random_text = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random)];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        QString text = random_text(std::uniform_int_distribution<int>(0, 400)(random));
        Table table;
        table.reset(text);
        for (int step = 0; step < 8; ++step) {
            // Mostly markers near the top, which flip what follows.
            const qsizetype position =
                std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(text.size(), 12))(random);
            const qsizetype removed =
                std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(2, text.size() - position))(random);
            const QString inserted =
                std::uniform_int_distribution<int>(0, 1)(random) ? QStringLiteral("_") : random_text(2);
            text.replace(position, removed, inserted);
            table.apply_edit(text, position, removed, inserted.size());
            const qsizetype seen = std::uniform_int_distribution<qsizetype>(0, text.size())(random);
            table.runs_in(text, seen, std::min(text.size(), seen + 20));
        }
        ASSERT_EQ(table_gaps(table, text), reference(text)) << text.toStdString();
    }
}

TEST(TextAttributeTable, WindowsPastTheEndAreClamped)
{
    QString text = "_a_ b";
    Table table;
    table.reset(text);
    // QTextDocument reports one more character than the text holds when it replaces all.
    text = "x _c_";
    table.apply_edit(text, 0, 6, 6);
    EXPECT_EQ(table_gaps(table, text), reference(text));
    EXPECT_EQ(table.text_length(), text.size());
}

TEST(TextAttributeTable, GapObjectIsMadeOnceFromTheWholeGapText)
{
    const QString text = "x _house/home_ y";
    Table table;
    table.reset(text);
    const std::shared_ptr<LXGap> gap = table.gap_object(0, text);
    EXPECT_EQ(gap->alternatives(), (QStringList{"house", "home"}));
    EXPECT_EQ(table.gap_object(0, text), gap);
}

}  // namespace

namespace {

// A fault planted in the table is found by the check after the next edit.
TEST(TextAttributeTable, ChecksItsInvariantsAfterEveryChange)
{
    if (!platform::invariants::CHECKED)
        GTEST_SKIP() << "Release builds check no invariants";
    using Probe = LXTextAttributeTableProbe;
    struct Planted {
        const char *fault;
        std::function<void(Table &)> plant;
    };
    const Planted faults[] = {
        {"nothing", [](Table &) {}},
        {"markers out of order", [](Table &table) { Probe::swap_markers(table, 0, 1); }},
        {"a marker where the text holds none", [](Table &table) { Probe::move_marker(table, 3, 1); }},
        {"a gap closing where the rule does not", [](Table &table) { Probe::close_gap_at(table, 0, 2); }},
    };
    for (const Planted &planted : faults) {
        SCOPED_TRACE(planted.fault);
        QString text = QStringLiteral("_a_ b _c_ d");
        Table table;
        table.reset(text);
        QStringList reports;
        platform::invariants::HandlerScope recording([&](const char *owner, const QString &what) {
            reports << QString::fromLatin1(owner) + QStringLiteral(": ") + what;
        });
        planted.plant(table);
        text += u'x';
        table.apply_edit(text, text.size() - 1, 0, 1);
        if (planted.fault == std::string("nothing"))
            EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
        else
            EXPECT_FALSE(reports.isEmpty());
        for (const QString &report : reports)
            EXPECT_TRUE(report.startsWith(QStringLiteral("LXTextAttributeTable: "))) << report.toStdString();
    }
}

}  // namespace
