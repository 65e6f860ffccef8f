/*
 * Checks the lookup of translated text in English and German and the formatter that fills in
 * arguments. loc_str looks a key up in the main bundle's current language, falls back to the key
 * itself and then formats the result; format_string is tested alone through a table of cases. The
 * language is shared state of Bundle::main(), so tests that switch it use a fixture that resets
 * it.
 */
#include "mosansview/module/lx_localization_module.hpp"

#include "platform/foundation/bundle.hpp"

#include <gtest/gtest.h>

using platform::Bundle;

namespace {

// An otherwise empty type shows that the mixin needs nothing from the class that inherits it.
struct Localized : LXLocalizationModule {};

class LocStrTest : public ::testing::Test {
protected:
    // TearDown runs even after a failed assertion, so a language set in one test does not leak
    // into the next.
    void TearDown() override { Bundle::main().setLanguage({}); }
};

struct LanguageCase {
    const char *language;
    const char *langcode;
    const char *foldHere;
    const char *gapEvery05;
};

TEST_F(LocStrTest, TranslatesAndFormatsPerLanguage)
{
    const LanguageCase cases[] = {
        {"en", "en", "fold here", "Gap every 05-nth word"},
        {"de", "de", "hier falten", "Jedes 05-te Wort eine Lücke"},
    };
    for (const LanguageCase &c : cases) {
        Bundle::main().setLanguage(c.language);
        // "langcode" is looked up like other keys, and its translation names the language in use,
        // which confirms that the switch took effect.
        EXPECT_EQ(loc_str("langcode"), c.langcode);
        EXPECT_EQ(loc_str("fold here"), c.foldHere);
        EXPECT_EQ(loc_str("Gap every %@-nth word", "05"), c.gapEvery05);
        // A list and separate arguments must give the same text.
        EXPECT_EQ(loc_str("Gap every %@-nth word", QStringList{"05"}), c.gapEvery05);
    }
}

TEST_F(LocStrTest, MissingKeyIsItsOwnTextAndIsStillFormatted)
{
    for (const char *language : {"en", "de"}) {
        Bundle::main().setLanguage(language);
        EXPECT_EQ(loc_str("No entry for this text"), "No entry for this text");
        EXPECT_EQ(loc_str("No entry for %@", "Kestro"), "No entry for Kestro");
        // The doubled percent sign collapses although there is neither a translation nor an
        // argument.
        EXPECT_EQ(loc_str("100%% sure"), "100% sure");
        // A user's task text with format-like sequences comes back unharmed.
        EXPECT_EQ(loc_str("Fill in 50% of %s and %@ %d"), "Fill in 50% of %s and %@ %d");
    }
}

TEST_F(LocStrTest, MixinGivesTheSameTextAsTheFunction)
{
    const Localized object;
    for (const char *language : {"en", "de"}) {
        Bundle::main().setLanguage(language);
        EXPECT_EQ(object.loc_str("fold here"), loc_str("fold here"));
        EXPECT_EQ(object.loc_str("langcode"), loc_str("langcode"));
        EXPECT_EQ(object.loc_str("Gap every %@-nth word", "07"), loc_str("Gap every %@-nth word", "07"));
        EXPECT_EQ(object.loc_str("%@ and %@", QStringList{"a", "b"}), loc_str("%@ and %@", "a", "b"));
    }
}

struct FormatCase {
    const char *name;
    QString format;
    QStringList args;
    QString expected;
};

// GoogleTest finds this overload through the namespace of FormatCase and prints the case name in
// failures. It must stay in the same namespace as the type.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatStringTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatStringTest, ReadsOnlyGivenArgumentsAndCopiesTheRest)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(format_string(c.format, c.args), c.expected);
}

// Ten arguments let %10$@ show that both digits are read as one index; reading just the 1 would
// give "a1".
const QStringList kTenArgs = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"};

// Positions count from one: with a and b given, %2$@ is b, while %0$@ and %3$@ name no argument
// and are copied as they stand. The very long index must be copied too and not overflow into a
// valid position. C conversions such as %s or %n consume no argument. Inserted text is not scanned
// again, so an argument holding "%%" keeps both signs. The names become part of the test names and
// must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatStringTest,
    ::testing::Values(FormatCase{"next_argument", "Gap every %@-nth word", {"05"}, "Gap every 05-nth word"},
                      FormatCase{"arguments_in_order", "%@, %@", {"a", "b"}, "a, b"},
                      FormatCase{"double_percent", "50%% of %%@", {"x"}, "50% of %@"},
                      FormatCase{"placeholder_without_argument", "%@", {}, "%@"},
                      FormatCase{"second_placeholder_without_argument", "%@ and %@", {"a"}, "a and %@"},
                      FormatCase{"positional", "%2$@ before %1$@", {"a", "b"}, "b before a"},
                      FormatCase{"positional_two_digits", "%10$@", kTenArgs, "a10"},
                      FormatCase{"positional_out_of_range", "%3$@ %0$@", {"a", "b"}, "%3$@ %0$@"},
                      FormatCase{"positional_huge", "%99999999999999999999999$@", {"a"}, "%99999999999999999999999$@"},
                      FormatCase{"positional_other_conversion", "%1$d %1$s", {"a"}, "%1$d %1$s"},
                      FormatCase{"c_conversions", "%d %s %x %n %p %*d %.*s %ls", {"a"}, "%d %s %x %n %p %*d %.*s %ls"},
                      FormatCase{"lone_percent", "100%", {}, "100%"}, FormatCase{"percent_blank", "5 % 3", {}, "5 % 3"},
                      FormatCase{"arguments_are_not_formatted", "%@|%@", {"%@ %%", "%1$@"}, "%@ %%|%1$@"},
                      FormatCase{"non_bmp_text", "\U0001F600%@\U0001D538", {"é"}, "\U0001F600é\U0001D538"},
                      FormatCase{"empty", "", {"a"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
