#include "source_text/lx_text_statistics.hpp"

#include "../text_processor/gap_rule_cases.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/text/icu_text.hpp"
#include "screenshot_folder.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <gtest/gtest.h>
#include <random>
#include <unicode/uchar.h>

namespace {

using Figures = LXTextStatistics::Figures;

// The figures as the patterns define them, one ICU search each.
struct IcuFigures {
    IcuFigures()
        : boundary(QStringLiteral("\\b")), sentence(QStringLiteral("\\w\\.\\s|\\w\\?\\s|\\w!\\s")),
          gap(LXGapSyntax::gap_regex())
    {
    }
    Figures count(const QString &text) const
    {
        return {gap.count(text), QStringView(text).toUcs4().size(), boundary.count(text) / 2, sentence.count(text)};
    }
    platform::text::Regex boundary;
    platform::text::Regex sentence;
    platform::text::Regex gap;
};

std::string describe(const QString &text)
{
    std::string out;
    for (QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F
                   ? std::string(1, char(c.unicode()))
                   : QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QChar('0')).toStdString();
    return out;
}

struct PanelCase {
    const char *name;
    const char *text;
    const char *gaps, *characters, *words, *sentences, *reading_time;
};

void PrintTo(const PanelCase &c, std::ostream *os)
{
    *os << c.name;
}

class StatisticsPanelTable : public ::testing::TestWithParam<PanelCase> {};

// What the panel shows for the texts whose figures are easy to get wrong.
TEST_P(StatisticsPanelTable, ShowsTheFiveFigures)
{
    const PanelCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    LXCounterView panel;
    for (const auto &[key, value] : LXTextStatistics::items(LXTextStatistics::count(text)))
        panel.set_item_value(key, value);

    EXPECT_EQ(panel.item_value(QStringLiteral("gaps")), QString::fromUtf8(c.gaps));
    EXPECT_EQ(panel.item_value(QStringLiteral("characters")), QString::fromUtf8(c.characters));
    EXPECT_EQ(panel.item_value(QStringLiteral("words")), QString::fromUtf8(c.words));
    EXPECT_EQ(panel.item_value(QStringLiteral("sentences")), QString::fromUtf8(c.sentences));
    EXPECT_EQ(panel.item_value(QStringLiteral("reading_time")), QString::fromUtf8(c.reading_time));
    EXPECT_EQ(IcuFigures().count(text), LXTextStatistics::count(text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatisticsPanelTable,
    ::testing::Values(
        PanelCase{"empty", "", "0", "0", "0", "0", "0.00 min"},
        PanelCase{"full_stop_at_the_end", "Hello world.", "0", "12", "2", "0", "0.01 min"},
        PanelCase{"full_stop_and_blank", "Hello world. ", "0", "13", "2", "1", "0.01 min"},
        PanelCase{"gap_word_and_three_ends", "It is _house_. Yes! Really? ", "1", "28", "5", "3", "0.03 min"},
        PanelCase{"end_before_line_break", "End.\nNext", "0", "9", "2", "1", "0.01 min"},
        PanelCase{"full_stop_before_quote", "He said \"no.\" Then", "0", "18", "4", "0", "0.02 min"},
        PanelCase{"apostrophe_hyphen_number", "don't well-known 2014", "0", "21", "5", "0", "0.03 min"},
        PanelCase{"three_words", "one two three", "0", "13", "3", "0", "0.02 min"},
        PanelCase{"two_markers_no_gap", "__", "0", "2", "1", "0", "0.01 min"},
        PanelCase{"two_gaps", "_a_ _b_", "2", "7", "2", "0", "0.01 min"},
        PanelCase{"three_markers_one_gap", "___", "1", "3", "1", "0", "0.01 min"},
        PanelCase{"gap_identity", "_a__a_", "2", "6", "1", "0", "0.01 min"},
        PanelCase{"multi_line_and_hinted_gaps", "_multi\nline_ and _x [hint]_", "2", "27", "6", "0", "0.03 min"},
        // A combining accent and a soft hyphen are passed over; "Stra\u00dfe" is one word.
        PanelCase{"marks_and_soft_hyphen",
                  "Cafe\xcc\x81 Stra\xc3\x9f"
                  "e Bin\xc2\xad"
                  "dung",
                  "0", "21", "3", "0", "0.02 min"},
        // A non-BMP letter counts one character and is a word character.
        PanelCase{"non_bmp_letter", "x\xf0\x9d\x90\x80y. z", "0", "6", "2", "1", "0.01 min"}),
    [](const auto &info) { return std::string(info.param.name); });

// Rounded as the figure is (halves up, to hundredths), written with the decimal sign of the
// language the program speaks.
TEST(TextStatistics, ReadingTimeRoundsHalvesUpToHundredthsWithTheLanguagesDecimalSign)
{
    const KeptLanguage kept;
    const struct {
        const char *language;
        qsizetype words;
        const char *text;
    } table[] = {{"en", 0, "0.00 min"},     {"en", 1, "0.01 min"},        {"en", 3, "0.02 min"},
                 {"en", 199, "1.00 min"},   {"en", 200, "1.00 min"},      {"en", 201, "1.01 min"},
                 {"en", 2001, "10.01 min"}, {"en", 123457, "617.29 min"}, {"de", 0, "0,00 min"},
                 {"de", 88, "0,44 min"},    {"de", 2001, "10,01 min"},    {"de", 123457, "617,29 min"}};
    for (const auto &c : table) {
        platform::Bundle::main().setLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(LXTextStatistics::reading_time(c.words), QString::fromUtf8(c.text)) << c.language << " " << c.words;
    }
}

TEST(TextStatistics, HandsTheValuesOverInTheFixedOrder)
{
    QStringList keys;
    for (const auto &item : LXTextStatistics::items(Figures{1, 2, 3, 4}))
        keys << item.first;
    EXPECT_EQ(keys, (QStringList{"gaps", "characters", "words", "sentences", "reading_time"}));
    EXPECT_EQ(LXCounterView().item_keys(), keys);
}

// Characters that sit on the edges of the rules: marks, format characters, connector punctuation,
// white space outside ASCII, surrogate pairs and lone surrogates, markers and sentence marks.
const QList<QString> &edge_pool()
{
    static const QList<QString> pool = [] {
        QList<QString> p;
        for (const char16_t *s :
             {u"a",          u"Z",          u"7",          u"_",         u"_",      u"_",      u".",      u"?",
              u"!",          u" ",          u" ",          u"\n",        u"\t",     u"'",      u"-",      u"\u00a0",
              u"\u0301",     u"\u0345",     u"\u20dd",     u"\u0903",    u"\u200c", u"\u200d", u"\u00ad", u"\ufeff",
              u"\u0600",     u"\u203f",     u"\u2028",     u"\u2029",    u"\u000b", u"\u0085", u"\u3000", u"\u00df",
              u"\u00fc",     u"\u0663",     u"\u00b2",     u"\u2163",    u"\u201c", u"[",      u"/",      u"\U0001d400",
              u"\U0001f600", u"\U0001f3fb", u"\U000e0020", u"\U00010a38"})
            p << QString::fromUtf16(s);
        p << QString(QChar(0xD800)) << QString(QChar(0xDC00));  // lone surrogates
        return p;
    }();
    return pool;
}

QString random_text(std::mt19937 &random, int max_length)
{
    std::uniform_int_distribution<qsizetype> pick(0, edge_pool().size() - 1);
    QString text;
    for (int n = std::uniform_int_distribution<int>(0, max_length)(random); n > 0; --n)
        text += edge_pool().at(pick(random));
    return text;
}

// The hand-written pass against the three ICU searches over random texts of edge characters.
TEST(TextStatistics, MatchesIcuOnRandomTexts)
{
    const IcuFigures icu;
    std::mt19937 random(20261212);
    for (int round = 0; round < 20000; ++round) {
        const QString text = random_text(random, 40);
        const Figures expected = icu.count(text);
        const Figures counted = LXTextStatistics::count(text);
        ASSERT_EQ(counted.words, expected.words) << describe(text);
        ASSERT_EQ(counted.sentences, expected.sentences) << describe(text);
        ASSERT_EQ(counted.gaps, expected.gaps) << describe(text);
        ASSERT_EQ(counted.characters, expected.characters);
    }
}

// The recount after an edit, from the figures before it, against a fresh count of the new text:
// random edits of random texts (edges split surrogate pairs and markers, join and part words and
// sentence marks), and edits in a stretch without white space longer than the recount's reach.
TEST(TextStatistics, RecountAfterAnEditEqualsAFreshCount)
{
    std::mt19937 random(36);
    auto check = [](const QString &before, qsizetype from, qsizetype removed, const QString &inserted) {
        QString after = before;
        after.replace(from, removed, inserted);
        const Figures recounted = LXTextStatistics::recount(LXTextStatistics::count(before), before, after, from,
                                                            from + removed, from + inserted.size());
        EXPECT_EQ(recounted, LXTextStatistics::count(after))
            << describe(before) << " -> " << describe(after) << " at " << from;
    };
    for (int round = 0; round < 20000 && !::testing::Test::HasFailure(); ++round) {
        const QString before = random_text(random, 40);
        const qsizetype from = std::uniform_int_distribution<qsizetype>(0, before.size())(random);
        const qsizetype removed =
            std::uniform_int_distribution<qsizetype>(0, std::min<qsizetype>(4, before.size() - from))(random);
        check(before, from, removed, random_text(random, 4));
    }
    const QString unbroken = QString(6000, u'a') + QStringLiteral("_b_. c") + QString(6000, u'd');
    check(unbroken, 6002, 1, QStringLiteral(" "));
    check(unbroken, 3000, 0, QStringLiteral("_"));
    check(unbroken, 6004, 1, QStringLiteral(". x"));
}

// The gap count of every row of the shared table, counted afresh and recounted as the text is
// typed one character at a time, from the end backwards too (which makes every marker typed at
// the top re-pair all behind it).
TEST(TextStatistics, CountsTheGapsOfEveryRowOfTheGapRuleTable)
{
    for (const GapRuleCase &c : gap_rule_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LXTextStatistics::count(c.text).gaps, qsizetype(c.gaps.size()));
        Figures forwards = LXTextStatistics::count(QString());
        Figures backwards = forwards;
        for (qsizetype n = 1; n <= c.text.size(); ++n) {
            const qsizetype at = n - 1;
            forwards = LXTextStatistics::recount(forwards, c.text.first(n - 1), c.text.first(n), at, at, at + 1);
            backwards = LXTextStatistics::recount(backwards, c.text.last(n - 1), c.text.last(n), 0, 0, 1);
        }
        EXPECT_EQ(forwards.gaps, qsizetype(c.gaps.size()));
        EXPECT_EQ(backwards.gaps, qsizetype(c.gaps.size()));
    }
}

// Every assigned code point, in probes that reveal how "\b" and the sentence pattern take it:
// "a" c "a" is one word when c is a word character or passed over, two otherwise; " " c is one
// word only for a word character that is not passed over; "a." c ends a sentence when c is white
// space; c ". " when c is a word character.
TEST(TextStatistics, TakesEveryAssignedCharacterAsIcuDoes)
{
    const IcuFigures icu;
    int checked = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        const int8_t type = u_charType(c);
        if (type == U_SURROGATE || ((type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR) && c % 97 != 0))
            continue;
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        for (const QString &probe : {QStringLiteral("a") + ch + QStringLiteral("a"), QStringLiteral(" ") + ch,
                                     QStringLiteral("a.") + ch, ch + QStringLiteral(". ")}) {
            const Figures expected = icu.count(probe);
            const Figures counted = LXTextStatistics::count(probe);
            ASSERT_EQ(counted.words, expected.words) << std::hex << c;
            ASSERT_EQ(counted.sentences, expected.sentences) << std::hex << c;
        }
        ++checked;
    }
    EXPECT_GT(checked, 150000);
}

TEST(CounterView, TitlesItsRowsAndIgnoresUnknownKeys)
{
    LXCounterView panel;
    EXPECT_EQ(panel.item_title(QStringLiteral("reading_time")), QStringLiteral("Reading time"));
    EXPECT_EQ(panel.item_title(QStringLiteral("gaps")), QStringLiteral("Gaps"));
    panel.set_item_value(QStringLiteral("paragraphs"), QStringLiteral("9"));
    EXPECT_EQ(panel.item_value(QStringLiteral("paragraphs")), QString());
    panel.set_item_value(QStringLiteral("words"), QStringLiteral("9"));
    EXPECT_EQ(panel.item_value(QStringLiteral("words")), QStringLiteral("9"));
}

}  // namespace
