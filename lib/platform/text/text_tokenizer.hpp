#pragma once
// Splits a text into tokens and sentences with ICU's break iterators, adjusted where ICU's rules
// differ from what a word gap needs:
//  - On request (SplitAtUnderscore), "_" is punctuation and splits words: "_Haus_" gives "_", "Haus",
//    "_". ICU's word rules join letters with it ("_Haus_", "a_b" are one word), and so does the
//    tokenizer by default.
//  - Letters joined by a hyphen are one word ("E-Mail", "well-known", "Max-Planck-Institut").
//  - Apostrophes inside a word stay in it, as ICU has them ("don't", "geht's").
//  - A sentence ends at a full stop where SentenceEnds says so: not after a word that keeps its
//    full stop ("z. B.", "Dr.", "Art. 5", "am 3. Oktober") unless a new sentence begins ("usw. Die
//    Kinder"); it ends at "Test." before "Er".
// Ranges are UTF-16 offsets into the given string. White space makes no tokens: it is what lies
// between them. Every code unit of the text is in exactly one sentence.

#include "platform/text/text_range.hpp"

#include <QList>
#include <QString>
#include <vector>

namespace platform {

class TextTokenizer {
public:
    enum class Kind : uint8_t { Word, Number, Punctuation, Whitespace, Other };

    // Compact: a long text has many of them.
    struct Token {
        qint32 location = 0;
        qint32 length = 0;
        Kind kind = Kind::Other;
        // Room the tagger uses for what it decides of the token.
        uint8_t wordClass = 0;
        bool properNoun = false;

        TextRange range() const { return {location, length}; }
        qint32 end() const { return location + length; }
    };

    enum Option : unsigned {
        SplitAtUnderscore = 1u << 0,  // "_" is punctuation, never part of a word
    };
    using Options = unsigned;

    // `language` chooses the locale of the break rules ("de", "en"; others use the root rules).
    static std::vector<Token> tokenize(const QString &text, const QString &language, Options options = 0);
    static QList<TextRange> sentences(const QString &text, const QString &language);

private:
    static Kind kindOfSegment(const QString &text, qint32 start, qint32 end, int ruleStatus);
    static void append(const QString &text, Token token, std::vector<Token> &out);
    static void appendSplitAtUnderscores(const QString &text, const Token &token, std::vector<Token> &out);
    static bool continuesSentence(const QString &text, const TextRange &sentence, const QString &language);
    static void splitAtFullStops(const QString &text, const TextRange &range, const QString &language,
                                 QList<TextRange> &out);
};

}  // namespace platform
