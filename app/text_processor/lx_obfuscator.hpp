#pragma once
// Disguises one hint or distractor word so that the offered words do not give the answers away:
// an anagram of each of its parts, its vowels replaced by the fill text, or everything but its
// vowels replaced by it. Made for one word with the settings of the moment.

#include <QString>

class LXOutputBudget;

namespace platform {
class RandomSource;
}

class LXObfuscator {
public:
    static constexpr int HINT_OBFUSCATE_NONE = 0;
    static constexpr int HINT_OBFUSCATE_ANAGRAM = 1;
    static constexpr int HINT_OBFUSCATE_VOWELS = 2;
    static constexpr int HINT_OBFUSCATE_CONSONANTS = 3;

    // Any mode other than the three obfuscating ones leaves words unchanged. The fill text is
    // used whole, whatever its length, the empty text included. With a budget, what a fill text
    // longer than one unit adds to a word is drawn from it; when it is spent, each replaced
    // letter becomes only the fill's first character. Anagrams are shuffled with `random`, the
    // program's random source when none is given.
    LXObfuscator(qint64 mode, const QString &fill_character, LXOutputBudget *budget = nullptr,
                 platform::RandomSource *random = nullptr);

    QString process(const QString &word) const;

    qint64 mode() const { return mode_; }
    QString fill_character() const { return fill_character_; }

private:
    QString obfuscate_vowels(const QString &word) const;
    QString obfuscate_consonants(const QString &word) const;
    // The fill text for `replaced` letters of one word, within the budget.
    QString affordable_fill(qsizetype replaced) const;
    QString obfuscate_anagram(const QString &word) const;

    qint64 mode_;
    QString fill_character_;
    LXOutputBudget *budget_;
    platform::RandomSource *random_;
};
