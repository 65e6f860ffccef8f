#include "platform/text/word_edges.hpp"

#include <QList>
#include <gtest/gtest.h>

namespace WordEdges = platform::WordEdges;

// What a word keeps of its punctuation when it is taken out of its sentence: what belongs to the
// sentence goes, what belongs to the word stays.
TEST(WordEdges, LeaveOffWhatBelongsToTheSentence)
{
    struct Case {
        QString language;
        QString text;
        QString trimmed;
    };
    const QList<Case> cases = {
        // Inside a word, nothing goes.
        {"en", "don't", "don't"},
        {"en", "don't.", "don't"},
        {"en", "well-known,", "well-known"},
        {"en", "e-mail.", "e-mail"},
        {"en", "5.5%", "5.5%"},
        {"de", "\u00A75,", "\u00A75"},
        // The sentence's marks at either edge go.
        {"en", "house.", "house"},
        {"en", "Wolf!", "Wolf"},
        {"en", "word...", "word"},
        {"en", "why?!", "why"},
        {"en", "\"yes\"", "yes"},
        {"de", "\u201EHaus\u201C,", "Haus"},
        {"de", "(Haus)", "Haus"},
        {"de", "\u00BBHaus\u00AB", "Haus"},
        {"en", "\u2013", ""},
        {"en", "New York,", "New York"},
        {"en", " a,  b ", " a  b "},  // the blanks between and around words stay
        // An apostrophe is the word's unless it is one of a pair of quotes around it.
        {"en", "'s", "'s"},
        {"de", "Hans'", "Hans'"},
        {"en", "'Haus'", "Haus"},
        {"en", "\u2018Haus\u2019.", "Haus"},
        // A hyphen joined to the word stands for a word left out.
        {"de", "Ein-", "Ein-"},
        {"de", "-los", "-los"},
        // An abbreviation keeps its full stop.
        {"en", "Mr.", "Mr."},
        {"en", "U.S.", "U.S."},
        {"en", "e.g.,", "e.g."},
        {"de", "z. B.", "z. B."},
        {"de", "usw.", "usw."},
        {"de", "usw...", "usw."},
        {"de", "J.", "J."},
        {"de", "Ltd.", "Ltd."},
        {"en", "Ltd.", "Ltd."},
        {"en", "usw.", "usw"},  // an English text knows no German abbreviation
        {"de", "kam.", "kam"},  // ends in "am.", but is no abbreviation
        {"de", "war.", "war"},
        // What follows decides for a word that is an abbreviation in one place and a sentence's
        // last word in another: a capital, a quotation mark, a paragraph's end end the sentence.
        {"de", "einen Test. Er", "einen Test Er"},
        {"de", "neue Art. Sie", "neue Art Sie"},
        {"de", "nach Art. 5", "nach Art. 5"},
        {"de", "Art.", "Art"},
        {"de", "heißt Max. Er", "heißt Max Er"},
        {"en", "is Joe. He", "is Joe He"},
        {"en", "said \"Go.\" Then", "said Go Then"},
        {"en", "No. 5", "No. 5"},
        {"en", "so did I. Then", "so did I Then"},
        {"en", "John A. Smith", "John A. Smith"},
        {"en", "in the U.S.", "in the U.S."},
        {"de", "Franz Joseph I. war", "Franz Joseph I. war"},
        {"de", "am 3. Oktober", "am 3. Oktober"},
        {"de", "im Jahr 1990. Danach", "im Jahr 1990 Danach"},
        {"de", "Brot usw. Dann", "Brot usw. Dann"},
        // A spaced abbreviation is whole, in either language.
        {"de", "z. B. Brot", "z. B. Brot"},
        {"en", "u. a. bread", "u. a. bread"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordEdges::trimmed(c.text, c.language).toStdString(), c.trimmed.toStdString())
            << c.language.toStdString() << " " << c.text.toStdString();
}

namespace {

struct WordsCase {
    QString language;
    QString text;
    QStringList words;  // each word's part, in text order
};

QStringList parts_of(const QString &text, const QString &language)
{
    QStringList parts;
    for (const WordEdges::Word &word : WordEdges::words(text, language))
        parts << text.mid(word.part.start, word.part.end - word.part.start);
    return parts;
}

void expect_words(const QList<WordsCase> &cases)
{
    for (const WordsCase &c : cases)
        EXPECT_EQ(parts_of(c.text, c.language).join(u'|').toStdString(), c.words.join(u'|').toStdString())
            << c.language.toStdString() << " " << c.text.toStdString();
}

}  // namespace

// An initial keeps its full stop after a lower-case word too; a letter that is a word ends the
// sentence as any word does.
TEST(WordEdges, AnInitialKeepsItsFullStop)
{
    expect_words({
        {"en", "written by J. R. R. Tolkien", {"written", "by", "J.", "R.", "R.", "Tolkien"}},
        {"en", "a novel by E. M. Forster.", {"a", "novel", "by", "E.", "M.", "Forster"}},
        {"en", "with C. Smith and K. Jones", {"with", "C.", "Smith", "and", "K.", "Jones"}},
        {"en", "signed Y. Chen", {"signed", "Y.", "Chen"}},
    });
}

// Quotation marks around several words are the quotation's, whether single or written as two
// signs; an apostrophe that ends a word with no quotation open is the word's.
TEST(WordEdges, AQuotationKeepsItsMarks)
{
    expect_words({
        {"en", "'A Tale of Two Cities'", {"A", "Tale", "of", "Two", "Cities"}},
        {"en", "he said 'Keep going.' and left", {"he", "said", "Keep", "going", "and", "left"}},
        {"en", "\u2018A Tale of Two Cities\u2019", {"A", "Tale", "of", "Two", "Cities"}},
        {"de", "``Das ist gut''", {"Das", "ist", "gut"}},
        {"de", "der ``innere'' Frieden", {"der", "innere", "Frieden"}},
    });
}

// A German number of one or two digits is an ordinal before a noun, a month or a lower-case word;
// before the word that begins the next sentence its full stop is the sentence's.
TEST(WordEdges, AGermanNumberEndsASentence)
{
    expect_words({
        {"de", "Seine Frau ist 25. Die Kinder", {"Seine", "Frau", "ist", "25", "Die", "Kinder"}},
        {"de", "ab 3. Unsere Kinder", {"ab", "3", "Unsere", "Kinder"}},
        {"de", "Es war 12. Wir gingen", {"Es", "war", "12", "Wir", "gingen"}},
    });
}

// Brackets around an address and the marks around a stressed word are not the word's; an address
// stays one word.
TEST(WordEdges, AnAddressAndAMarkedWordLoseTheirMarks)
{
    expect_words({
        {"en", "write to <anna@example.com> now", {"write", "to", "anna@example.com", "now"}},
        {"en", "see <https://example.com/a>.", {"see", "https://example.com/a"}},
        {"en", "I *really* mean it", {"I", "really", "mean", "it"}},
    });
}

// An abbreviation that is no word keeps its full stop where the text goes on as after one: before
// a number, a semicolon or a lower-case word.
TEST(WordEdges, AnUnlistedAbbreviationKeepsItsFullStop)
{
    expect_words({
        {"en", "Toronto, Ont.; Ottawa", {"Toronto", "Ont.", "Ottawa"}},
        {"en", "the st. charles mall", {"the", "st.", "charles", "mall"}},
        {"en", "tel. 555 1234", {"tel.", "555", "1234"}},
    });
}

// What the rules above leave as it was: a letter that is a word ends a sentence, an apostrophe with
// no quotation open is the word's, an ordinal before its noun, signs within a word, a listed
// abbreviation, a known word before a lower-case one.
TEST(WordEdges, WhatTheseRulesLeaveAlone)
{
    expect_words({
        {"en", "so did I. Then", {"so", "did", "I", "Then"}},
        {"en", "it was a. Then", {"it", "was", "a", "Then"}},
        {"en", "the students' books", {"the", "students'", "books"}},
        {"en", "'tis the season.", {"'tis", "the", "season"}},
        {"en", "'em all. The students' books", {"'em", "all", "The", "students'", "books"}},
        {"de", "am 3. Mai", {"am", "3.", "Mai"}},
        {"de", "In der 4. Klasse", {"In", "der", "4.", "Klasse"}},
        {"de", "der 2. und 3. Tag", {"der", "2.", "und", "3.", "Tag"}},
        {"en", "at https://example.com/a-b, then", {"at", "https://example.com/a-b", "then"}},
        {"en", "R&D and 5% and <3", {"R&D", "and", "5%", "and", "<3"}},
        {"en", "approx. 250 people", {"approx.", "250", "people"}},
        {"en", "the house. then", {"the", "house", "then"}},
        {"en", "went to Salzburg. 1538 was", {"went", "to", "Salzburg", "1538", "was"}},
    });
}

// A word holds a letter or a digit; a sign standing alone is none.
TEST(WordEdges, ASignAloneIsNoWord)
{
    struct Case {
        QString word;
        bool is_word;
    };
    const QList<Case> cases = {
        {"&", false}, {"#", false}, {"\u00A7", false}, {"*", false},  {"%", false}, {"\u2013", false},
        {"", false},  {"a", true},  {"5", true},       {"R&D", true}, {"#1", true}, {"\u00E9", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordEdges::isWord(c.word), c.is_word) << c.word.toStdString();
}
