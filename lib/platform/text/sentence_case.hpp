#pragma once
// Which capital a word keeps when a list shows it as it stands inside a sentence (a word bank, a
// hint): the capital that a sentence's first word has for being first goes, one the word has
// anywhere in a sentence stays. German nouns, names in either language and English "I" keep
// theirs; so does a word with a capital beyond its first letter ("USA", "McDonald", "E-Mail").
//
// The language's lexicon decides a word it knows one way only: "Es" (only "es" is a word) loses
// its capital, "Großmutter" and "London" (no lower-case word) keep it. A word it knows both ways
// ("Essen" and "essen", "Will" and "will") is decided by the tagger in the sentence the word
// begins, where there is one: a German noun or a name in either language keeps its capital.
// Without a sentence, a German word keeps it when a noun is its likelier reading, an English one
// loses it. A word the lexicon knows neither way is a name and keeps it, unless it is the
// imperative of a German verb ("Komm"). An English name of a language or a people, and the
// adjective it is ("Italian", "French", "American"), keeps it everywhere. Without a lexicon
// nothing is known, and every such capital goes (English "I" aside).

#include "platform/text/lexicon.hpp"

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

namespace platform {

class SentenceCase {
public:
    // Where a phrase stood in its text.
    enum class Place {
        InsideSentence,    // after the first word of its sentence: every capital is the phrase's own
        MayStartSentence,  // at a sentence's start, or nothing is known of where it stood
    };
    // The rest of the sentence that a phrase begins, for the tagger; asked only when a word needs it.
    using SentenceAfter = std::function<QString()>;

    // `language`: "en" for English, any other for German (as the tagger has it).
    explicit SentenceCase(const QString &language);
    ~SentenceCase();

    // `phrase` with the capital of its first word lowered, unless that word keeps it or `place`
    // says it is no sentence's first word. Its other words stand inside it and keep their case.
    QString lowered(const QString &phrase, Place place, const SentenceAfter &after = {}) const;

private:
    bool keepsCapital(QStringView word, const QString &phrase, qsizetype at, const SentenceAfter &after) const;
    bool keptInSentence(const QString &phrase, qsizetype at, const SentenceAfter &after) const;
    bool isImperative(const QString &word) const;
    bool namesLanguageOrPeople(QStringView word, const LexEntry &capital) const;
    bool isEnglish() const;

    QString language_;
    std::shared_ptr<const Lexicon> lexicon_;
};

}  // namespace platform
