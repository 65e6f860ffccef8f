#include "platform/text/sentence_case.hpp"

#include <QList>
#include <gtest/gtest.h>

using platform::SentenceCase;
using Place = SentenceCase::Place;

// The capital a word has for beginning a sentence goes; one it has anywhere in a sentence stays.
TEST(SentenceCase, KeepsTheCapitalsAWordHasInsideASentence)
{
    struct Case {
        QString language;
        QString phrase;
        QString after;  // the rest of the sentence the phrase begins; none when empty
        QString lowered;
    };
    const QList<Case> cases = {
        {"de", "Es", "", "es"},
        {"de", "Es", " war einmal.", "es"},
        {"de", "\u00DCber", "", "\u00FCber"},  // not only ASCII capitals
        {"de", "Gro\u00DFmutter", "", "Gro\u00DFmutter"},
        {"de", "Wolf", "", "Wolf"},
        {"de", "Anna", "", "Anna"},
        {"de", "London", "", "London"},
        {"de", "Essen", " ist fertig.", "Essen"},  // a noun here, though "essen" is a verb
        {"de", "Wolle", "", "Wolle"},              // a noun rather than "wolle" of "wollen"
        {"de", "Laut", "", "Laut"},                // without its sentence, a noun first
        {"de", "Laut", " sang sie das Lied.", "laut"},
        {"de", "Gut", " gemacht!", "gut"},
        {"de", "Komm", "", "komm"},  // an imperative, which the lexicon lacks
        {"de", "Geh", " nach Hause!", "geh"},
        {"de", "Anna", " lacht laut.", "Anna"},
        {"de", "Zu Hause", "", "zu Hause"},  // the phrase's other words keep their case
        {"en", "The", "", "the"},
        {"en", "The", " dog barked.", "the"},
        {"en", "London", "", "London"},
        {"en", "Anna", "", "Anna"},
        {"en", "I", "", "I"},
        {"en", "I'm", "", "I'm"},
        {"en", "It's", "", "it's"},
        {"en", "It's", " late.", "it's"},
        {"en", "Mr.", "", "Mr."},
        {"en", "House.", "", "house."},
        {"en", "Will", " you come?", "will"},
        {"en", "Bill", "", "bill"},  // without its sentence, the common word
        {"en", "Bill", " paid the bill and left.", "Bill"},
        {"en", "USA", "", "USA"},  // a capital beyond the first letter: capitals of the word's own
        {"en", "\"Tree\"", "", "\"tree\""},
        {"en", "tree", "", "tree"},
        // English names of languages and peoples, and the adjectives they are, keep their capital
        // everywhere, though the lexicon holds them in lower case too; words that only names hold
        // with a capital ("New York", "Old Trafford", "Wes") lose it at a sentence's start.
        {"en", "Italian", " food is good.", "Italian"},
        {"en", "German", " cars are fast.", "German"},
        {"en", "French", "", "French"},
        {"en", "Chinese", " tea is green.", "Chinese"},
        {"en", "American", " films are long.", "American"},
        {"en", "Russian", "", "Russian"},
        {"en", "New", " ideas came.", "new"},
        {"en", "Old", " houses fall.", "old"},
        {"en", "Other", " people came.", "other"},
        {"en", "We", " came.", "we"},
        {"en", "Do", " you know?", "do"},
    };
    for (const Case &c : cases) {
        const SentenceCase rule(c.language);
        SentenceCase::SentenceAfter after;
        if (!c.after.isEmpty())
            after = [&c] { return c.after; };
        EXPECT_EQ(rule.lowered(c.phrase, Place::MayStartSentence, after).toStdString(), c.lowered.toStdString())
            << c.language.toStdString() << " " << c.phrase.toStdString() << c.after.toStdString();
        EXPECT_EQ(rule.lowered(c.phrase, Place::InsideSentence, after).toStdString(), c.phrase.toStdString());
    }
}
