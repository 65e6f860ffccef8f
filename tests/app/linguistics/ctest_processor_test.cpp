#include "fake_tagging_engine.hpp"

#include "linguistics/ctest_processor.hpp"

#include <gtest/gtest.h>

namespace {

QString ctest(const QString &text, std::unique_ptr<LXTaggingEngine> engine = std::make_unique<FakeTaggingEngine>())
{
    CtestProcessor processor(std::move(engine));
    processor.set_src_string(text);
    return processor.process();
}

}  // namespace

TEST(CtestProcessor, KeepsTheFirstSentenceAndCutsEveryFifthWordOfTheRest)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"", ""},
        {"\n", ""},
        // Markers alone are an empty text too.
        {"__", ""},
        {"_\n", ""},
        {"\n\n", "\n\n"},
        // One sentence comes back whole, less its markers.
        {"Ein _Satz_ mit vielen Wörtern hier und da und dort.", "Ein Satz mit vielen Wörtern hier und da und dort."},
        // The first sentence never gets a gap, however long; old gaps go everywhere.
        {"Eins _zwei_ drei vier fünf sechs. Alpha beta gamma delta epsilon zeta eta theta iota kappa lambda my.",
         "Eins zwei drei vier fünf sechs. Alpha beta gamma delta eps_ilon_ zeta eta theta iota ka_ppa_ lambda my."},
        // An old gap leaves its first answer alone, and the words are counted in the text so left.
        {"Eins zwei. Alpha _beta/b [x] (2cr)_ gamma delta epsilon zeta.",
         "Eins zwei. Alpha beta gamma delta eps_ilon_ zeta."},
        // A rest of fewer than five words stays as it is.
        {"Erster Satz. Nur vier Wörter hier.", "Erster Satz. Nur vier Wörter hier."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ctest(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(CtestProcessor, CutsNoMoreThanTwentyFiveWords)
{
    QString text = "Kurz. ";
    for (int i = 0; i < 300; ++i)
        text += "Wort ";
    const QString result = ctest(text);
    EXPECT_EQ(result.count(u'_'), 50);
    EXPECT_EQ(QString(result).remove(u'_'), text);
}

TEST(CtestProcessor, KeepsAFirstSentenceOfAnyLengthWhole)
{
    for (const int words : {3, 1000, 5000}) {
        QString first;
        for (int i = 0; i < words; ++i)
            first += "lang ";
        const QString text = first.chopped(1) + ". Eins zwei drei vier fünf sechs.";
        EXPECT_EQ(ctest(text), first.chopped(1) + ". Eins zwei drei vier fü_nf_ sechs.") << words;
        EXPECT_EQ(ctest(first + "ohne Ende"), first + "ohne Ende") << words;
    }
}

TEST(CtestProcessor, ARunOnItsOwnOutputStartsFromThatOutputWithoutMarkers)
{
    const QString text = "Der Anfang bleibt. Dann kommen viele Wörter, die der Test zerschneidet, "
                         "und noch einige mehr, damit es genug werden.";
    const QString once = ctest(text);
    EXPECT_NE(once, text);
    EXPECT_EQ(ctest(once), once);

    // The same processor, run twice without a new text, works on its previous result.
    CtestProcessor processor(std::make_unique<FakeTaggingEngine>());
    processor.set_src_string(text);
    EXPECT_EQ(processor.process(), once);
    EXPECT_EQ(processor.process(), once);
}

TEST(CtestProcessor, LosesNoCharacterWhateverSentenceRangeTheTaggerReports)
{
    const QString text = "Eins zwei drei. Vier fünf sechs sieben acht neun zehn elf.";
    for (const platform::TextRange sentence : {platform::TextRange{0, 0}, platform::TextRange{3, 4},
                                               platform::TextRange{2, 1000}, platform::TextRange{-5, 3}}) {
        const QString result = ctest(text, std::make_unique<FixedSentenceEngine>(sentence));
        EXPECT_EQ(QString(result).remove(u'_'), text) << sentence.location << "," << sentence.length;
    }
}
