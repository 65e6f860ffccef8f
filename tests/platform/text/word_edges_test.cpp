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
