#include "platform/text/lexicon_library.hpp"
#include "platform/text/sentence_ends.hpp"
#include "platform/text/text_tokenizer.hpp"

#include <QStringList>
#include <gtest/gtest.h>

using platform::TextRange;
using platform::TextTokenizer;

namespace {

QStringList sentences_of(const QString &text, const QString &language)
{
    QStringList found;
    for (const TextRange &sentence : TextTokenizer::sentences(text, language))
        found << text.mid(sentence.location, sentence.length).trimmed();
    return found;
}

}  // namespace

// A full stop that is a word's ends its sentence where a new sentence begins after it; where the
// text goes on with a name, a noun or a date, the sentence goes on.
TEST(SentenceEnds, AWordsFullStopEndsTheSentenceWhereANewOneBegins)
{
    platform::LexiconLibrary::shared().setFolder({});
    ASSERT_TRUE(platform::LexiconLibrary::shared().lexicon(QStringLiteral("de")));
    ASSERT_TRUE(platform::LexiconLibrary::shared().lexicon(QStringLiteral("en")));
    struct Case {
        QString language;
        QString text;
        QStringList sentences;
    };
    const QList<Case> cases = {
        // Abbreviations that keep their full stop at a sentence's end.
        {"en",
         "They sold apples, pears, etc. The children ate them.",
         {"They sold apples, pears, etc.", "The children ate them."}},
        {"en",
         "They share the code, tests, etc. Examples are in the manual.",
         {"They share the code, tests, etc.", "Examples are in the manual."}},
        {"en", "He moved to the U.S. In 2005 he came back.", {"He moved to the U.S.", "In 2005 he came back."}},
        {"en",
         "She works for Acme Inc. \u201CIt pays well,\u201D she says.",
         {"She works for Acme Inc.", "\u201CIt pays well,\u201D she says."}},
        {"de",
         "Es gab \u00C4pfel, Birnen usw. Die Kinder a\u00DFen sie.",
         {"Es gab \u00C4pfel, Birnen usw.", "Die Kinder a\u00DFen sie."}},
        {"de", "Seine Frau ist 25. Die Kinder sind klein.", {"Seine Frau ist 25.", "Die Kinder sind klein."}},
        {"de", "Er kaufte Brot u. a. Er zahlte bar.", {"Er kaufte Brot u. a.", "Er zahlte bar."}},
        // A list's number begins its sentence; a date's does not.
        {"de", "Er kam. 4. Die Auffassung ist neu.", {"Er kam.", "4. Die Auffassung ist neu."}},
        {"en", "It runs until Nov. 1. Thanks for asking.", {"It runs until Nov. 1.", "Thanks for asking."}},
        // A full stop before a name, a noun or a month is the word's alone.
        {"en",
         "The U.S. Army and Dr. Smith met John R. R. Tolkien.",
         {"The U.S. Army and Dr. Smith met John R. R. Tolkien."}},
        {"en", "It costs approx. 250 dollars.", {"It costs approx. 250 dollars."}},
        {"de",
         "Wir fahren z. B. Berlin an, am 3. Mai mit Dr. M\u00FCller.",
         {"Wir fahren z. B. Berlin an, am 3. Mai mit Dr. M\u00FCller."}},
        {"de",
         "Er sammelt Stifte, Hefte usw. Kinder lieben das.",
         {"Er sammelt Stifte, Hefte usw. Kinder lieben das."}},
        // A sentence's own full stop ends it, as before.
        {"de", "Wir schreiben einen Test. Er ist schwer.", {"Wir schreiben einen Test.", "Er ist schwer."}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sentences_of(c.text, c.language), c.sentences) << c.text.toStdString();
}

// The hints and the word bank ask the same rule about a single full stop, as it stands in its text:
// a gap's markers around the next word, a quotation mark before it, a paragraph's end after it.
TEST(SentenceEnds, AFullStopAloneIsJudgedInItsText)
{
    struct Case {
        QString language;
        QString text;
        bool ends;
    };
    const QList<Case> cases = {
        {"de", "Birnen usw. _Die_ Kinder", true},
        {"de", "Birnen usw. \u201EDie Kinder", true},
        {"de", "Birnen usw.", true},
        {"de", "Birnen usw.\nKinder", true},
        {"de", "Birnen usw. _Kinder_", false},
        {"en", "pears, etc. _The_ children", true},
        {"en", "the U.S. _Army_", false},
        {"en", "Dr. _Smith_", false},
        {"en", "a test. _Smith_", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::SentenceEnds::endsAtFullStop(c.text, c.text.indexOf(u'.'), c.language), c.ends)
            << c.text.toStdString();
}
