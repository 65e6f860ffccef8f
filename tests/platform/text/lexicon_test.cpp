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

}  // namespace
