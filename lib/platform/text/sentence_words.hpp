#pragma once
// The words of a text as the word-class rules and the model see them: for each sentence the list
// of its word tokens with their case, the punctuation around them and whether they begin a clause.
// The tagger builds them, and so does the training tool, so that a model learns from exactly the
// words it is later asked about.

#include "platform/text/text_tokenizer.hpp"
#include "platform/text/word_token.hpp"

#include <QList>
#include <QString>
#include <vector>

namespace platform {

class SentenceWords {
public:
    // Fills `words` with the words among tokens[first, last) (one sentence) and `indexes` with the
    // index of each word's token. Both lists are reused from call to call.
    static void collect(const QString &text, const std::vector<TextTokenizer::Token> &tokens, size_t first, size_t last,
                        QList<WordToken> &words, QList<size_t> &indexes);

    // Calls visit(words, indexes) for every sentence that holds a word, in text order.
    template <typename Visit>
    static void forEachSentence(const QString &text, const std::vector<TextTokenizer::Token> &tokens,
                                const QList<TextRange> &sentences, Visit &&visit)
    {
        QList<WordToken> words;  // kept from sentence to sentence, so that their memory is reused
        QList<size_t> indexes;
        size_t first = 0;
        for (const TextRange &sentence : sentences) {
            size_t last = first;
            while (last < tokens.size() && tokens[last].location < sentence.end())
                ++last;
            if (last > first) {
                collect(text, tokens, first, last, words, indexes);
                if (!words.isEmpty())
                    visit(words, std::as_const(indexes));
            }
            first = last;
        }
    }
};

}  // namespace platform
