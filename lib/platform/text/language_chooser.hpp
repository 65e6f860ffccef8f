#pragma once
// Chooses the language of a text between German and English by how many of its words each
// lexicon knows, closed-class words (articles, pronouns, prepositions, ...) counting most. A text
// that neither lexicon prefers, or in another language, counts as German.

#include "platform/text/lexicon.hpp"
#include "platform/text/text_tokenizer.hpp"

#include <QList>
#include <QString>
#include <optional>

namespace platform {

class LanguageChooser {
public:
    LanguageChooser(const Lexicon *german, const Lexicon *english) : german_(german), english_(english) {}

    QString choose(const QString &text, const std::vector<TextTokenizer::Token> &tokens) const;
    // The language, when the tokens decide it before they run out (one language clearly leads, or
    // as many words as are ever looked at were read): more text after them would change nothing.
    std::optional<QString> chooseIfDecided(const QString &text, const std::vector<TextTokenizer::Token> &tokens) const;

private:
    struct Tally {
        int german = 0;
        int english = 0;
        int otherFunctionWords = 0;
        bool decided = false;
    };
    Tally tally(const QString &text, const std::vector<TextTokenizer::Token> &tokens) const;
    static QString verdict(const Tally &counted);
    static int score(const Lexicon *lexicon, QStringView word, QStringView lower);
    const Lexicon *german_;
    const Lexicon *english_;
};

}  // namespace platform
