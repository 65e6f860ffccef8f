#include "linguistics/ctest_processor.hpp"
#include "linguistics/lx_gapping_commands.hpp"
#include "linguistics/lx_platform_tagging_engine.hpp"
#include "linguistics/lx_tagger.hpp"

#include <gtest/gtest.h>

// The contract that the word-class search and the C-test rely on, held by the program's engine.

TEST(LXPlatformTaggingEngine, ReportsWordsOnlyLastFirstWithValidRanges)
{
    const QString text = "Der Hund bellt laut. Das _Haus_ steht im Garten, und die Katze schläft!\n"
                         "„Warum?“ fragt der Nachbar... (Er lacht.)";
    LXTagger tagger(std::make_unique<LXPlatformTaggingEngine>());
    tagger.set_tester_string(text);
    tagger.set_filter(QStringList{"Noun", "Verb", "Adjective", "Adverb", "Pronoun"});

    QStringList found;
    qsizetype previous = text.size();
    tagger.style_using_block([&](const LXTagMatch &m) {
        ASSERT_GE(m.range.location, 0);
        ASSERT_GT(m.range.length, 0);
        ASSERT_LE(m.range.end(), previous) << "records must come last word first";
        previous = m.range.location;
        const QString word = text.sliced(m.range.location, m.range.length);
        for (const QChar c : word)
            EXPECT_FALSE(c.isPunct() || c.isSpace()) << word.toStdString();
        EXPECT_LE(m.sentence_range.location, m.range.location);
        EXPECT_GE(m.sentence_range.end(), m.range.end());
        found.prepend(word);
    });
    for (const char *noun : {"Hund", "Haus", "Garten", "Katze", "Nachbar"})
        EXPECT_TRUE(found.contains(noun)) << noun << " in " << found.join(' ').toStdString();

    tagger.set_filter("Noun");
    tagger.run_test();
    for (const LXTagMatch &m : tagger.filter_result())
        EXPECT_EQ(m.tag, "Noun");
    tagger.set_filter(QStringList{});
    tagger.run_test();
    EXPECT_TRUE(tagger.filter_result().isEmpty());
}

TEST(LXPlatformTaggingEngine, GapsEveryNounOfAGermanText)
{
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr));
    EXPECT_EQ(commands.gapped_words_of_class("Der Hund sieht die Katze im _Garten_.", "Noun"),
              "Der _Hund_ sieht die _Katze_ im _Garten_.");
}

TEST(LXPlatformTaggingEngine, TheCTestKeepsTheFirstSentenceTheTaggerFinds)
{
    CtestProcessor processor;
    processor.set_src_string("Der erste Satz bleibt ganz. Dann aber kommen viele Wörter, von denen "
                             "jedes fünfte geschnitten wird.");
    EXPECT_EQ(processor.process(), "Der erste Satz bleibt ganz. Dann aber kommen viele Wör_ter_, von denen "
                                   "jedes fünfte gesch_nitten_ wird.");
}

// The first sentence, which the C-test keeps whole, ends where the sentence rule ends it: after an
// abbreviation that ends its sentence, not after one before a name, nor after a list's number or a
// quoted question that the sentence goes on after. The first gap falls on the fifth word behind it.
TEST(LXPlatformTaggingEngine, TheCTestsFirstSentenceEndsWhereTheSentenceDoes)
{
    struct Case {
        QString text;
        QString first;
    };
    const QList<Case> cases = {
        {"Es gab \u00C4pfel, Birnen usw. Die Kinder a\u00DFen alle \u00C4pfel und Birnen auf.",
         "Es gab \u00C4pfel, Birnen usw."},
        {"They sold apples, pears, etc. The children ate all of them very quickly.", "They sold apples, pears, etc."},
        {"He moved to the U.S. In 2005 he came back to his old home town.", "He moved to the U.S."},
        {"The U.S. Army met Dr. Smith there. Then all of them went home again quite late.",
         "The U.S. Army met Dr. Smith there."},
        {"1. Die Kinder spielen im Garten. Dann gehen sie alle zusammen nach Hause.",
         "1. Die Kinder spielen im Garten."},
        {"\u201EKommst du?\u201C, fragte er leise. Dann gingen sie alle zusammen nach Hause.",
         "\u201EKommst du?\u201C, fragte er leise."},
    };
    for (const Case &c : cases) {
        CtestProcessor processor;
        processor.set_src_string(c.text);
        const QString result = processor.process();
        ASSERT_EQ(QString(result).remove(u'_'), c.text);
        const QStringList rest = c.text.mid(c.first.size()).split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(rest.size(), 5) << c.text.toStdString();
        const qsizetype fifth = c.first.size() + 1 + rest.first(4).join(u' ').size() + 1;
        const qsizetype gap = result.indexOf(u'_');
        EXPECT_TRUE(gap > fifth && gap < fifth + rest[4].size()) << c.text.toStdString() << "\n"
                                                                 << result.toStdString();
    }
}

// The gap marker "_" is punctuation to the program: a word already made a gap keeps its class,
// and a word joined by a marker is two words.
TEST(LXPlatformTaggingEngine, TakesTheGapMarkerForPunctuation)
{
    const QString text = "Das _Haus_ steht am See_Ufer.";
    LXPlatformTaggingEngine engine;
    QStringList found;
    for (const LXTagMatch &m : engine.lexical_tokens(text))
        found.append(m.tag + ':' + text.sliced(m.range.location, m.range.length));
    EXPECT_EQ(found.join(' '), "Determiner:Das Noun:Haus Verb:steht Preposition:am Noun:See Noun:Ufer");
}
