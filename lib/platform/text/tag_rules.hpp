#pragma once
// The word-class rules of one language: they look the words of a sentence up in the language's
// lexicon and decide, from the word and its neighbours, on one fine class per word.

#include "platform/text/lexicon.hpp"
#include "platform/text/word_hash.hpp"
#include "platform/text/word_token.hpp"

#include <QList>
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

class TagRules {
public:
    explicit TagRules(std::shared_ptr<const Lexicon> lexicon);
    virtual ~TagRules() = default;

    // Fills in the lexicon entries and decides every word's class; the words are one sentence.
    virtual void tagSentence(QList<WordToken> &words) const = 0;

    // Fills in what the lexicon says of each word (lower-case form, entries, reading). A text
    // repeats its words, so each form is looked up once per TagRules object; the strings the
    // words point into must outlive it.
    void lookUpAll(QList<WordToken> &words) const;

    // The rules for "de" or "en"; German for any other language.
    static std::unique_ptr<TagRules> forLanguage(const QString &language, std::shared_ptr<const Lexicon> lexicon);

    // A web or mail address, a file name or the like: letters with a dot, an "@" or a slash inside
    // ("example.com", "report.pdf", "a@b").
    static bool isAddressLike(QStringView word);

protected:
    const Lexicon &lexicon() const { return *lexicon_; }

    // What a word reads as in its sentence, and whether a capitalised word reads as its lower-case
    // form; both are worked out once, when the word is looked up.
    static LexEntry readingOf(const WordToken &word) { return word.reading(); }
    static bool readsAsLowerCase(const WordToken &word) { return word.readsLower(); }

    // An entry made of the given classes, the likeliest first: what a guess gives.
    static LexEntry entryOf(std::initializer_list<LexClass> classes);
    // Whether `word` ends in one of the suffixes with at least `minStem` letters before it.
    static bool endsWithAny(const QString &word, std::initializer_list<const char16_t *> suffixes,
                            qsizetype minStem = 2);
    static bool isVerb(LexClass c) { return (lexBit(c) & kVerbMask) != 0; }
    static bool isAdjective(LexClass c) { return (lexBit(c) & kAdjectiveMask) != 0; }
    // Fills in the word's info (its lower case, entries, reading, roles); word.info points to it.
    virtual void lookUpWord(WordToken &word) const = 0;

private:
    // The words looked up so far: an open-addressing table of the word, its two flags and its
    // info, with the hash kept so that a probe compares strings only when the hashes agree.
    struct Slot {
        size_t hash = 0;
        QStringView surface;
        WordInfo *info = nullptr;  // null: the slot is free
        bool sentenceInitial = false;
        bool shouting = false;
    };
    WordInfo *&infoFor(const WordToken &word) const;
    void grow() const;

    std::shared_ptr<const Lexicon> lexicon_;
    size_t seed_;
    mutable std::deque<WordInfo> infos_;  // a deque keeps its elements in place as it grows
    mutable std::vector<Slot> slots_;     // a power of two in size, at most half full
};

}  // namespace platform
