#include "fake_tagging_engine.hpp"
#include "test_document.hpp"

#include "../text_processor/gap_rule_cases.hpp"
#include "linguistics/lx_gapping_commands.hpp"
#include "linguistics/lx_nth_test_processor.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QHash<QString, QString> kTags = {
    {"Haus", "Noun"}, {"Baum", "Noun"}, {"Hund", "Noun"}, {"Garten", "Noun"}, {"steht", "Verb"},
};

LXGappingCommands::EngineFactory fakeEngines()
{
    return [] { return std::make_unique<FakeTaggingEngine>(kTags); };
}

}  // namespace

TEST(LXGappingCommands, WordClassGappingSkipsWordsAlreadyInAGap)
{
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr), fakeEngines());
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"Das Haus steht im Garten.", "Das _Haus_ steht im _Garten_."},
        {"Der _Hund_ und der _alte Baum_ am Haus.", "Der _Hund_ und der _alte Baum_ am _Haus_."},
        {"Haus", "_Haus_"},
        {"Nichts davon.", "Nichts davon."},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commands.gapped_words_of_class(QString::fromUtf8(c.text), "Noun"), QString::fromUtf8(c.expected))
            << c.text;
    EXPECT_EQ(commands.gapped_words_of_class("Das Haus steht.", "Verb"), "Das Haus _steht_.");
}

// The tagger leaves the full stop off every word, as punctuation; an abbreviation of the text's
// language, or one any language has, takes it into its gap, while a sentence's stays outside.
TEST(LXGappingCommands, WordClassGappingKeepsAbbreviationsWhole)
{
    const QHash<QString, QString> names = {{"Mr", "Noun"},    {"Mrs", "Noun"},   {"Dr", "Noun"},  {"Smith", "Noun"},
                                           {"Brown", "Noun"}, {"Jones", "Noun"}, {"usw", "Noun"}, {"Brot", "Noun"},
                                           {"Milch", "Noun"}, {"Hause", "Noun"}, {"end", "Noun"}};
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr),
                               [names] { return std::make_unique<FakeTaggingEngine>(names); });
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"Mr. Smith met Mrs. Brown and Dr. Jones.", "_Mr._ _Smith_ met _Mrs._ _Brown_ and _Dr._ _Jones_."},
        {"It was the end. Then Mr. Brown left.", "It was the _end_. Then _Mr._ _Brown_ left."},
        {"Wir kaufen Brot, Milch usw. und gehen nach Hause.",
         "Wir kaufen _Brot_, _Milch_ _usw._ und gehen nach _Hause_."},
        {"_Mr._ Smith", "_Mr._ _Smith_"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commands.gapped_words_of_class(QString::fromUtf8(c.text), "Noun"), QString::fromUtf8(c.expected))
            << c.text;
}

// A word at a sentence's end keeps its full stop outside the gap, though a list of abbreviations
// holds it ("Art.", "Max.", "Joe."); a word that is one of the runs of a spaced abbreviation is no
// word of a class ("B" of "z. B."), and a possessive keeps its apostrophe as the n-th word test
// keeps it.
TEST(LXGappingCommands, WordClassGappingTellsASentencesEndFromAnAbbreviation)
{
    const QHash<QString, QString> nouns = {{"Art", "Noun"},      {"Max", "Noun"},   {"Joe", "Noun"},
                                           {"B", "Noun"},        {"Brot", "Noun"},  {"Test", "Noun"},
                                           {"students", "Noun"}, {"books", "Noun"}, {"Mr", "Noun"}};
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr),
                               [nouns] { return std::make_unique<FakeTaggingEngine>(nouns); });
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"Das ist eine neue Art. Sie wächst schnell.", "Das ist eine neue _Art_. Sie wächst schnell."},
        {"Er heißt Max. Sie heißt Anna.", "Er heißt _Max_. Sie heißt Anna."},
        {"His name is Joe. He is nice.", "His name is _Joe_. He is nice."},
        {"Wir schreiben einen Test.", "Wir schreiben einen _Test_."},
        {"Wir essen z. B. Brot.", "Wir essen z. B. _Brot_."},
        {"I read the students' books.", "I read the _students'_ _books_."},
        {"She met Mr. Smith.", "She met _Mr._ Smith."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commands.gapped_words_of_class(QString::fromUtf8(c.text), "Noun"), QString::fromUtf8(c.expected))
            << c.text;
}

// Every row of the shared table, with an engine that tags every word "Other": a word is gapped
// unless it starts inside one of the row's gaps, which stay as they are.
// Every gap of the row stays as it was, and only markers are added: the text without them is the
// text as it was.
TEST(LXGappingCommands, WordClassGappingLeavesTheGapsOfEveryRowOfTheGapRuleTable)
{
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr),
                               [] { return std::make_unique<FakeTaggingEngine>(); });
    for (const GapRuleCase &c : gap_rule_cases()) {
        SCOPED_TRACE(c.name);
        const QString gapped = commands.gapped_words_of_class(c.text, "Other");
        qsizetype from = 0;
        for (const auto &[start, end] : c.gaps) {
            const qsizetype found = gapped.indexOf(c.text.sliced(start, end - start), from);
            EXPECT_GE(found, from) << gapped.toStdString();
            from = std::max(from, found);
        }
        EXPECT_EQ(QString(gapped).remove(u'_'), QString(c.text).remove(u'_'));
    }
}

// A word is one gap, whatever tokens the tagger cuts it into: the last of them, the head of a
// compound, gives its class. A word whose gap would read as something else (an address with "/",
// a hint in brackets, a word behind a marker that closes no gap) stays as it is.
TEST(LXGappingCommands, WordClassGappingMakesOneGapOfAWord)
{
    const QHash<QString, QString> tags = {{"well", "Adverb"}, {"known", "Verb"}, {"Kredit", "Noun"},
                                          {"Bank", "Noun"},   {"Mail", "Noun"},  {"com", "Noun"}};
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr),
                               [tags] { return std::make_unique<FakeTaggingEngine>(tags); });
    struct Case {
        const char *text;
        const char *tag;
        const char *expected;
    };
    const Case cases[] = {
        {"Visit http://farm3.static.flickr.com/x.jpg today.", "Other",
         "_Visit_ http://farm3.static.flickr.com/x.jpg _today_."},
        {"Mail anna@example.com or jane.smith@paulhastings.com now.", "Noun",
         "_Mail_ _anna@example.com_ or _jane.smith@paulhastings.com_ now."},
        {"A well-known man.", "Verb", "A _well-known_ man."},
        {"A well-known man.", "Adverb", "A well-known man."},
        {"Die Kredit-Bank zahlt.", "Noun", "Die _Kredit-Bank_ zahlt."},
        {"Read list[0].size and f(x)=y or and/or here.", "Other",
         "_Read_ list[0].size _and_ _f(x)=y_ _or_ and/or _here_."},
        // A marker that closes no gap would close the first gap behind it: none is made there.
        {"See photo_b.jpg and the page.", "Other", "_See_ photo_b.jpg and the page."},
        {"A _b_ c_d e.", "Other", "_A_ _b_ c_d e."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(commands.gapped_words_of_class(QString::fromUtf8(c.text), c.tag), QString::fromUtf8(c.expected))
            << c.text << " / " << c.tag;
}

// Mark cuts as the n-th word test cuts: with every word of the class, the two give the same sheet,
// on words of every kind the word rule knows (addresses, marked words, initials, quotes).
TEST(LXGappingCommands, WordClassGappingCutsAsTheNthWordTest)
{
    LXGappingCommands commands(static_cast<LXDocumentInterface *>(nullptr),
                               [] { return std::make_unique<FakeTaggingEngine>(); });
    const QStringList texts = {
        "See https://example.com/a-b and write to anna@example.com today.",
        "Write to <anna@example.com> or <https://example.com/a>, it is *really* good.",
        "It was written by J. R. R. Tolkien and E. M. Forster.",
        "She read 'A Tale of Two Cities' and said 'Keep going.' Then the students' books came.",
        "He said ``Das ist gut'' und ging.",
    };
    for (const QString &text : texts) {
        LXNthTestProcessor every_word;
        every_word.set_src_string(text);
        every_word.set_gap_every(0);
        EXPECT_EQ(commands.gapped_words_of_class(text, "Other"), every_word.process()) << text.toStdString();
    }
}

TEST(LXGappingCommands, EachCommandIsOneUndoableEditOfItsDocument)
{
    const QString text = "Am Anfang steht ein Satz. Dann steht das Haus mit dem Hund, dem Baum und dem Garten da.";
    TestDocument doc(text);
    TestDocument other("Das Haus.");
    LXGappingCommands commands(doc.as_interface(), fakeEngines());

    ASSERT_TRUE(commands.gap_all_for_tag("Noun"));
    EXPECT_EQ(doc.text(),
              "Am Anfang steht ein Satz. Dann steht das _Haus_ mit dem _Hund_, dem _Baum_ und dem _Garten_ da.");
    EXPECT_TRUE(doc.isDocumentEdited());
    EXPECT_EQ(other.text(), "Das Haus.");
    EXPECT_FALSE(other.isDocumentEdited());
    EXPECT_EQ(doc.undo().undoCount(), 1);
    doc.undo().undo();
    EXPECT_EQ(doc.text(), text);
    EXPECT_FALSE(doc.isDocumentEdited());
    doc.undo().redo();

    ASSERT_TRUE(commands.create_ctest());
    EXPECT_EQ(doc.text(),
              "Am Anfang steht ein Satz. Dann steht das Haus m_it_ dem Hund, dem Baum u_nd_ dem Garten da.");
    doc.undo().closeEventGroup();
    ASSERT_TRUE(commands.remove_all_gaps());
    EXPECT_EQ(doc.text(), "Am Anfang steht ein Satz. Dann steht das Haus mit dem Hund, dem Baum und dem Garten da.");
    doc.undo().closeEventGroup();

    // Nothing to change leaves no undo step.
    const int steps = doc.undo().undoCount();
    EXPECT_FALSE(commands.remove_all_gaps());
    EXPECT_FALSE(commands.gap_all_for_tag("Pronoun"));
    EXPECT_EQ(doc.undo().undoCount(), steps);

    doc.undo().undo();
    EXPECT_EQ(doc.text(),
              "Am Anfang steht ein Satz. Dann steht das Haus m_it_ dem Hund, dem Baum u_nd_ dem Garten da.");
}

// A text the commands would make longer than a document holds could not be saved: it stays as it
// was, with no undo step.
TEST(LXGappingCommands, NoCommandMakesTheTextLongerThanADocumentHolds)
{
    const QString line = "Das Haus steht im Garten, und der Hund liegt da.\n";
    const qsizetype limit = LXDocumentInterface::MAX_TEXT_LENGTH;
    const QString text =
        "Ein Satz.\n" + line.repeated((limit - 11) / line.size()) + QString((limit - 11) % line.size() + 1, u'x');
    ASSERT_EQ(text.size(), limit);
    TestDocument doc(text);
    LXGappingCommands commands(doc.as_interface(), [] {
        return std::make_unique<FixedSentenceEngine>(platform::TextRange{0, 10});
    });
    ASSERT_GT(commands.ctest_of(text).size(), limit);
    EXPECT_FALSE(commands.create_ctest());
    EXPECT_TRUE(doc.text() == text);
    EXPECT_EQ(doc.undo().undoCount(), 0);
    EXPECT_FALSE(doc.isDocumentEdited());
}
