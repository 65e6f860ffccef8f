/*
 * Checks that a provided font keeps the family, size, weight and slant it was asked for while Qt's
 * process-wide substitution table gains fallbacks for that family. One parameterized test runs
 * over a table of families, and two plain tests cover a family that is its own fallback, an empty
 * request and the independence of returned fonts. The substitutes are read only after the provider
 * has been called for the family.
 */
#include "platform/rich_text/font_provider.hpp"

#include <QFontInfo>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// The first four fields are what is asked for; hint and firstFallback are what is expected back.
struct FontCase {
    const char *family;
    qreal size;
    QFont::Weight weight;
    bool italic;
    QFont::StyleHint hint;
    const char *firstFallback;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FontCase.
void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << c.family << ' ' << c.size << " pt, weight " << c.weight << (c.italic ? ", italic" : "");
}

class FontProviderTest : public ::testing::TestWithParam<FontCase> {};

// The font reports what was asked for, whatever face the system resolves it to, and Qt tries the
// fallback list of its style right after the requested family.
TEST_P(FontProviderTest, KeepsTheRequestAndAddsTheFallbacksOfItsStyle)
{
    const FontCase &c = GetParam();
    const QFont font = platform::FontProvider::font(QString::fromUtf8(c.family), c.size, c.weight, c.italic);

    EXPECT_EQ(font.family(), QString::fromUtf8(c.family));
    EXPECT_DOUBLE_EQ(font.pointSizeF(), c.size);
    EXPECT_EQ(font.weight(), c.weight);
    EXPECT_EQ(font.italic(), c.italic);
    // The hint is no argument of the call, so it has to follow from the family; an unknown family
    // counts as sans serif.
    EXPECT_EQ(font.styleHint(), c.hint);
    EXPECT_EQ(font.families(), QStringList(QString::fromUtf8(c.family)));
    // Qt keeps substitutes in lower case and matches families regardless of case.
    const QStringList fallbacks = QFont::substitutes(font.family());
    // Stops here on an empty list, since first() below needs an element.
    ASSERT_FALSE(fallbacks.isEmpty());
    EXPECT_EQ(fallbacks.first(), QString::fromUtf8(c.firstFallback).toLower());
    QStringList expected = platform::FontProvider::fallbackFamilies(c.hint);
    for (QString &family : expected)
        family = family.toLower();
    EXPECT_EQ(fallbacks, expected);
    // Something real is always drawn.
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Families, FontProviderTest,
    ::testing::Values(FontCase{"Geneva", 11, QFont::Normal, false, QFont::SansSerif, "DejaVu Sans"},
                      FontCase{"Helvetica", 12, QFont::Bold, false, QFont::SansSerif, "DejaVu Sans"},
                      FontCase{"Helvetica", 10.5, QFont::Normal, true, QFont::SansSerif, "DejaVu Sans"},
                      FontCase{"Times", 14, QFont::Normal, false, QFont::Serif, "DejaVu Serif"},
                      FontCase{"Courier", 9, QFont::Medium, false, QFont::Monospace, "DejaVu Sans Mono"},
                      FontCase{"No Such Family 42", 13, QFont::Light, false, QFont::SansSerif, "DejaVu Sans"}),
    [](const auto &info) {
        // GoogleTest takes only letters, digits and underscores, and no name twice: "No Such
        // Family 42" becomes No_Such_Family_42_5, and the index tells the two Helvetica cases
        // apart.
        std::string name = info.param.family;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_" + std::to_string(info.index);
    });

TEST(FontProvider, FallbackFamilyIsNotListedTwiceAndEmptyFamilyMeansTheDefault)
{
    const QFont dejavu = platform::FontProvider::font(QStringLiteral("DejaVu Sans"), 11);
    // DejaVu Sans heads the sans serif fallbacks itself, so it must be left out of its own
    // substitutes.
    EXPECT_FALSE(QFont::substitutes(dejavu.family()).contains(QStringLiteral("dejavu sans")));

    const QFont fallback = platform::FontProvider::font(QString(), 0);
    EXPECT_FALSE(fallback.family().isEmpty());
    EXPECT_GT(fallback.pointSizeF(), 0);
}

// Each call hands out its own font.
TEST(FontProvider, ChangingAProvidedFontLeavesTheNextOneAlone)
{
    QFont first = platform::FontProvider::font(QStringLiteral("Geneva"), 11);
    first.setPointSizeF(30);
    first.setBold(true);
    const QFont second = platform::FontProvider::font(QStringLiteral("Geneva"), 11);
    EXPECT_DOUBLE_EQ(second.pointSizeF(), 11);
    EXPECT_FALSE(second.bold());
}

}  // namespace
