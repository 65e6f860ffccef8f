#pragma once
// One word of a sentence as the tagging rules see it: its text, what the lexicon says of it, the
// punctuation around it, and the class the rules decide on.

#include "platform/text/lex_class.hpp"
#include "platform/text/text_range.hpp"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>

namespace platform {

// The number of classes the word-class model decides between (ModelClass).
inline constexpr int kModelClassCount = 15;

// What a word form lends to the word-class model's features of its own and its neighbours.
struct WordFeatures {
    uint64_t lower = 0;      // hash of the lower-case form
    uint64_t suffix = 0;     // hash of its last three letters
    uint64_t ambiguity = 0;  // the lexicon's classes for the word, and whether it is known at all
    uint32_t shape = 0;      // case and kind bits
};

// What the lexicon says of one word form, worked out once per form and shared by its tokens.
struct WordInfo {
    QString lower;            // the surface in lower case (English: without a clitic)
    QString clitic;           // English: the part from an inner apostrophe on ("n't", "'s")
    LexEntry entry;           // of the surface as written
    LexEntry lowerEntry;      // of the lower-case form, when it differs from the surface
    LexEntry reading;         // what the rules work with: the entry that applies, or a guess
    bool readsLower = false;  // a capitalised word read as its lower-case form
    uint32_t roles = 0;       // what the language's rules know of this particular word
    bool address = false;     // a web or mail address, a file name
    int8_t endsInNoun = -1;   // German: whether the word ends in a known noun; -1 until asked
    // The word-class model's view of the form, worked out when the model first meets it: the
    // form's features, the scores its form features give each class, and the scores it lends to
    // the word after it, before it, two after and two before.
    bool modelReady = false;
    WordFeatures features;
    std::array<float, kModelClassCount> formScores{};
    std::array<std::array<float, kModelClassCount>, 4> lentScores{};
};

struct WordToken {
    TextRange range;
    QStringView surface;
    WordInfo *info = nullptr;  // filled in by TagRules::lookUpAll

    QString &lower() { return info->lower; }
    const QString &lower() const { return info->lower; }
    QString &clitic() { return info->clitic; }
    const QString &clitic() const { return info->clitic; }
    LexEntry &entry() { return info->entry; }
    const LexEntry &entry() const { return info->entry; }
    LexEntry &lowerEntry() { return info->lowerEntry; }
    const LexEntry &lowerEntry() const { return info->lowerEntry; }
    LexEntry &reading() { return info->reading; }
    const LexEntry &reading() const { return info->reading; }
    bool &readsLower() { return info->readsLower; }
    bool readsLower() const { return info->readsLower; }
    uint32_t &roles() { return info->roles; }
    uint32_t roles() const { return info->roles; }
    bool number = false;           // a token of digits
    bool capitalized = false;      // begins with an upper-case letter
    bool allCaps = false;          // two or more letters, none lower-case
    bool shouting = false;         // most words of the sentence are in capitals, or this one is in a run of them
    bool sentenceInitial = false;  // first word of its sentence, or first after ":" or an opening quote
    QChar punctuationBefore;       // the last punctuation mark between the previous word and this one
    QChar punctuationAfter;        // the first punctuation mark between this word and the next

    LexClass decided = LexClass::None;
    bool properNoun = false;  // a name: may be joined with a neighbouring name

    // Marks that separate clauses or insertions; quotes and slashes do not.
    static bool separatesClauses(QChar mark)
    {
        switch (mark.unicode()) {
        case u',':
        case u';':
        case u':':
        case u'(':
        case u')':
        case u'[':
        case u']':
        case u'-':
        case u'.':
        case u'!':
        case u'?':
        case 0x2013:
        case 0x2014:
        case 0x2026:
            return true;
        default:
            return false;
        }
    }
    bool clauseBoundaryBefore() const { return separatesClauses(punctuationBefore); }
    bool clauseBoundaryAfter() const { return separatesClauses(punctuationAfter); }
};

}  // namespace platform
