#include "platform/text/lexicon_library.hpp"

#include <QString>
#include <gtest/gtest.h>

using platform::LexClass;
using platform::LexiconLibrary;

namespace {

// The converter and the reader agree on the file and on the order of the classes.
TEST(LexiconTest, HoldsTheInflectedFormsOfBothLanguages)
{
    LexiconLibrary::shared().setFolder({});
    const auto german = LexiconLibrary::shared().lexicon(QStringLiteral("de"));
    const auto english = LexiconLibrary::shared().lexicon(QStringLiteral("en"));
    ASSERT_TRUE(german && english) << "run `make deps` and build again";
    EXPECT_EQ(german->language(), QStringLiteral("de"));
    EXPECT_GT(german->size(), 300000u);

    struct Case {
        const platform::Lexicon *lexicon;
        const char16_t *word;
        LexClass expected;
    };
    const Case cases[] = {
        {german.get(), u"Häusern", LexClass::Noun},
        {german.get(), u"ging", LexClass::VerbFinite},
        {german.get(), u"angefangen", LexClass::VerbPastParticiple},
        {german.get(), u"anfängt", LexClass::VerbFinite},  // a separable verb written as one word
        {german.get(), u"schnellem", LexClass::AdjectiveInflected},
        {german.get(), u"und", LexClass::Conjunction},
        {german.get(), u"und", LexClass::ClosedClass},
        {english.get(), u"quickly", LexClass::Adverb},
        {english.get(), u"went", LexClass::VerbPast},
        {english.get(), u"the", LexClass::Determiner},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.lexicon->lookup(QStringView(c.word)).has(c.expected)) << QString::fromUtf16(c.word).toStdString();
    EXPECT_FALSE(german->lookup(u"haus").found());  // case matters
    EXPECT_FALSE(german->lookup(u"𝔄𝔟𝔠").found());
    EXPECT_FALSE(german->lookup(QString(300, u'a')).found());
    EXPECT_FALSE(german->lookup(QString()).found());
}

// Two forms looked up as one word, as the separable-verb rule asks: the same entry as the word
// written out, across a multi-byte letter at the seam, and nothing for a word too long.
TEST(LexiconTest, LooksUpTwoFormsAsOneWord)
{
    LexiconLibrary::shared().setFolder({});
    const auto german = LexiconLibrary::shared().lexicon(QStringLiteral("de"));
    ASSERT_TRUE(german) << "run `make deps` and build again";
    const std::pair<const char16_t *, const char16_t *> pairs[] = {
        {u"an", u"fängt"}, {u"fest", u"stellt"}, {u"Häus", u"ern"}, {u"", u"ging"}, {u"ging", u""}, {u"haus", u"tür"}};
    for (const auto &[first, second] : pairs) {
        const QString joined = QString::fromUtf16(first) + QString::fromUtf16(second);
        EXPECT_EQ(german->lookup(QStringView(first), QStringView(second)).mask, german->lookup(joined).mask)
            << joined.toStdString();
    }
    EXPECT_TRUE(german->lookup(u"an", u"fängt").has(LexClass::VerbFinite));
    EXPECT_FALSE(german->lookup(QString(200, u'a'), QString(100, u'a')).found());
    EXPECT_FALSE(german->lookup(QString(), QString()).found());
}

}  // namespace
