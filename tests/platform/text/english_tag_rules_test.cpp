// The English rules alone (no model), on the examples their comments give: each named rule for a
// function word and each scoring rule for an open-class word shows here with the case it was
// written for. The model, where there is one, learns from these decisions, and they are what a
// text is tagged with when the model is missing.

#include "platform/text/lexicon_library.hpp"
#include "platform/text/linguistic_tagger.hpp"

#include <QStringList>
#include <gtest/gtest.h>

using platform::LexiconLibrary;
using platform::LinguisticTagger;
using platform::TextRange;

namespace {

// Sentences with a known answer are run through the tagger, and the tag of one word in each is
// compared with the table. The test first takes the model away from the shared lexicon library,
// then hands each row to a helper that tags the sentence with a new tagger and picks out the
// wanted token. Only the tag is compared: the rule's name appears in the failure message and does
// not prove which rule decided. The library is shared state, so its setup has to come before the
// first sentence is tagged.
struct RuleExample {
    const char *rule;
    const char *sentence;
    // Must be spelled as in the sentence, capitals included: "That" at the start is not found as
    // "that".
    const char *word;
    // Counts from 1; with 0 no token would ever be picked.
    int occurrence;  // 1: the first time the word stands in the sentence
    const char *tag;
};

// A row added here is tested without further change. A rule may have several rows, and a sentence
// may return with another occurrence: "It is as big as a house." expects Adverb for the first "as"
// and Conjunction for the second.
const RuleExample kExamples[] = {
    // function words
    {"modal or auxiliary", "I opened the can with a knife.", "can", 1, "Noun"},
    {"infinitive or preposition to", "They want to go home.", "to", 1, "Particle"},
    {"infinitive or preposition to", "They travel to London by train.", "to", 1, "Preposition"},
    {"that", "That night we met.", "That", 1, "Determiner"},
    {"that", "It is the fact that the company failed.", "that", 1, "Conjunction"},
    {"that", "This is the book that fell.", "that", 1, "Pronoun"},
    {"that", "Give me that of the people.", "that", 1, "Pronoun"},
    {"determiner or pronoun", "These books are mine.", "These", 1, "Determiner"},
    {"there", "There is a bus at noon.", "There", 1, "Pronoun"},
    {"there", "We went there yesterday.", "there", 1, "Adverb"},
    {"all", "The money was all wasted.", "all", 1, "Adverb"},
    {"both either neither", "Both Anna and Tom came.", "Both", 1, "Conjunction"},
    {"as", "We came as well.", "as", 1, "Adverb"},
    {"as", "It is as big as a house.", "as", 1, "Adverb"},
    {"as", "It is as big as a house.", "as", 2, "Conjunction"},
    {"like", "I like cold coffee.", "like", 1, "Verb"},
    {"like", "She runs like a deer.", "like", 1, "Preposition"},
    {"phrasal particle", "Pick it up now.", "up", 1, "Preposition"},
    {"phrasal particle", "They are out.", "out", 1, "Adverb"},
    {"about before a measure", "It took about a month.", "about", 1, "Adverb"},
    {"preposition or adverb", "We waited about 20 minutes.", "about", 1, "Adverb"},
    {"preposition or adverb", "Please come in.", "in", 1, "Adverb"},
    {"though at the end", "It's expensive, though.", "though", 1, "Adverb"},
    {"home", "We went home early.", "home", 1, "Adverb"},
    {"back", "He came back later.", "back", 1, "Adverb"},
    {"before or after", "They left the day before.", "before", 1, "Adverb"},
    {"quantity", "He has more money than me.", "more", 1, "Adjective"},
    {"quantity", "It is good enough.", "enough", 1, "Adverb"},
    {"next to", "He lives next to the airport.", "next", 1, "Adverb"},
    {"alone", "She lives alone.", "alone", 1, "Adverb"},
    {"focus adverb", "The only problem is time.", "only", 1, "Adjective"},
    {"focus adverb", "It is pretty cold today.", "pretty", 1, "Adverb"},
    {"well as interjection", "Well you say that often.", "Well", 1, "Interjection"},
    {"well", "All is well.", "well", 1, "Adjective"},
    {"once", "Once I got there, it rained.", "Once", 1, "Conjunction"},
    {"yet", "We have not seen it yet.", "yet", 1, "Adverb"},
    {"polite word", "We are OK now.", "OK", 1, "Adjective"},
    {"adjective or noun", "The Muslim clerics met.", "Muslim", 1, "Adjective"},
    {"adjective or noun", "He is a Muslim.", "Muslim", 1, "Noun"},
    // open-class words
    {"after determiner", "The attached file is big.", "attached", 1, "Verb"},
    {"after noun", "The dog runs fast.", "runs", 1, "Verb"},
    {"after be, after degree word", "They are very pleased.", "pleased", 1, "Adjective"},
    {"before to", "It is close to the river.", "close", 1, "Adjective"},
    {"coordinated adjective", "The room is neat and clean.", "clean", 1, "Adjective"},
    {"passive by", "She was targeted by the press.", "targeted", 1, "Verb"},
    {"sentence start", "Take the bus.", "Take", 1, "Verb"},
    {"after infinitive marker", "I will probably go.", "go", 1, "Verb"},
    {"participle before noun", "We ate grilled meat.", "grilled", 1, "Adjective"},
    {"adverb reading", "They run fast.", "fast", 1, "Adverb"},
    {"after linking verb", "It seems cheap.", "cheap", 1, "Adjective"},
};

// The tag of the `occurrence`-th token that reads `word` in `sentence`, by the rules alone.
QString ruleTag(const QString &sentence, const QString &word, int occurrence)
{
    // Made anew for each call, so no sentence leaves anything behind for the next. Whitespace and
    // punctuation are left out, and the callback sees words only.
    LinguisticTagger tagger(LinguisticTagger::availableTagSchemesForLanguage(QStringLiteral("en")),
                            LinguisticTagger::OmitWhitespace | LinguisticTagger::OmitPunctuation);
    tagger.setLanguage(QStringLiteral("en"));
    tagger.setString(sentence);
    QString found;
    // The range covers the whole sentence, and the tagger's own options are passed on so that the
    // enumeration omits the same tokens.
    tagger.enumerateTagsInRange({0, sentence.size()}, platform::LinguisticTagScheme::LexicalClass, tagger.options(),
                                [&](const QString &tag, TextRange token, TextRange, bool &stop) {
                                    // The count goes down only for a token that reads `word`,
                                    // since `&&` stops at the first false side. For the second
                                    // "as" it falls from 2 to 1 at the first match and to 0 at the
                                    // next, whose tag is taken.
                                    if (sentence.mid(token.location, token.length) == word && --occurrence == 0) {
                                        found = tag;
                                        // Ends the enumeration, as later tokens cannot change the
                                        // answer.
                                        stop = true;
                                    }
                                });
    // Still null when the word does not occur that often. It then equals none of the expected
    // tags, so a mistyped row fails instead of passing unnoticed.
    return found;
}

TEST(EnglishTagRulesTest, DecideTheExamplesTheyWereWrittenFor)
{
    // The library is one object for the whole process, so its folder is set here whatever ran
    // before.
    LexiconLibrary::shared().setFolder({});
    // Fatal, because without the English lexicon the rows below would say nothing about the rules.
    ASSERT_TRUE(LexiconLibrary::shared().lexicon(QStringLiteral("en"))) << "run `make deps` and build again";
    // A null model leaves the decisions to the rules. It must be set before the loop, or a model
    // could answer in their place.
    LexiconLibrary::shared().useModel(QStringLiteral("en"), nullptr);
    // Failures do not end the loop, so one run shows each example that a changed rule has upset.
    for (const RuleExample &example : kExamples)
        EXPECT_EQ(ruleTag(QString::fromUtf8(example.sentence), QString::fromUtf8(example.word), example.occurrence),
                  QString::fromUtf8(example.tag))
            << example.rule << ": \"" << example.word << "\" in \"" << example.sentence << '"';
    // Leaves the shared library with the same folder setting the test began with, for whatever
    // runs next in this process.
    LexiconLibrary::shared().setFolder({});
}

}  // namespace
