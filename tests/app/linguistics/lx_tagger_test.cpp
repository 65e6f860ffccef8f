/*
 * Checks the tagger's filtering, order and text source against an engine given a small fixed word
 * table, so the expected words don't depend on a real language model. Each test sets a text and a
 * filter, then runs the search through run_test or style_using_block and compares the reported
 * ranges or the stored result.
 */
#include "fake_tagging_engine.hpp"

#include "linguistics/lx_tagger.hpp"

#include <gtest/gtest.h>

namespace {

const QHash<QString, QString> kTags = {
    {"Haus", "Noun"}, {"Baum", "Noun"}, {"Hund", "Noun"}, {"steht", "Verb"}, {"bellt", "Verb"}, {"groß", "Adjective"},
};

// The ranges are cut out of text, so it must be the same string the tagger was given. No run_test
// is needed first, as style_using_block does the search itself.
QStringList reportedWords(LXTagger &tagger, const QString &text)
{
    QStringList found;
    tagger.style_using_block([&](const LXTagMatch &m) { found << text.sliced(m.range.location, m.range.length); });
    return found;
}

}  // namespace

TEST(LXTagger, HandsOutTheWordsOfTheFilterLastWordFirst)
{
    const QString text = "Das Haus steht. Der Baum ist groß, der Hund bellt.";
    LXTagger tagger(std::make_unique<FakeTaggingEngine>(kTags));
    tagger.set_tester_string(text);

    tagger.set_filter("Noun");
    EXPECT_EQ(tagger.filter(), QStringList{"Noun"});
    EXPECT_EQ(reportedWords(tagger, text), (QStringList{"Hund", "Baum", "Haus"}));
    ASSERT_EQ(tagger.filter_result().size(), 3);
    EXPECT_EQ(tagger.filter_result()[0].tag, "Noun");
    // The stored result runs in text order, unlike the callbacks: entry 0 is "Haus", whose
    // sentence takes 15 characters plus the blank behind it.
    EXPECT_EQ(tagger.filter_result()[0].sentence_range, (platform::TextRange{0, 16}));

    tagger.set_filter(QStringList{"Verb", "Adjective"});
    EXPECT_EQ(reportedWords(tagger, text), (QStringList{"bellt", "groß", "steht"}));

    // A second run starts from an empty result.
    tagger.set_filter(QStringList{});
    EXPECT_TRUE(reportedWords(tagger, text).isEmpty());
    EXPECT_TRUE(tagger.filter_result().isEmpty());
}

TEST(LXTagger, ReadsALiveTextAfreshAndACopiedTextAsItWas)
{
    QString text = "Ein Haus.";
    LXTagger copied(std::make_unique<FakeTaggingEngine>(kTags));
    copied.set_filter("Noun");
    copied.set_tester_string(text);
    LXTagger live(std::make_unique<FakeTaggingEngine>(kTags));
    live.set_filter("Noun");
    // The lambda holds a reference, so text must outlive this tagger.
    live.set_tester_string([&text] { return text; });

    text = "Ein Haus und ein Baum.";
    copied.run_test();
    live.run_test();
    EXPECT_EQ(copied.filter_result().size(), 1);
    EXPECT_EQ(live.filter_result().size(), 2);
    EXPECT_EQ(live.tester_string_pure(), text);
}

TEST(LXTagger, RangesStayValidWhileMarkersGoInFromTheLastWordToTheFirst)
{
    const QString text = "Haus, Baum und Hund.";
    QString marked = text;
    LXTagger tagger(std::make_unique<FakeTaggingEngine>(kTags));
    tagger.set_filter("Noun");
    tagger.set_tester_string(text);
    tagger.style_using_block([&](const LXTagMatch &m) {
        EXPECT_EQ(marked.sliced(m.range.location, m.range.length), text.sliced(m.range.location, m.range.length));
        marked.insert(m.range.location, u'_');
        // The + 1 allows for the marker just put in front: "Hund" covers 15 to 19, so its closing
        // marker goes in at 20.
        marked.insert(m.range.end() + 1, u'_');
    });
    EXPECT_EQ(marked, "_Haus_, _Baum_ und _Hund_.");
}
