/*
 * Checks how a word is disguised: by replacing some of its characters with a fill, or by shuffling
 * its letters. Replacement is compared with exact results. Shuffling draws from the shared random
 * source, so those checks seed it first and compare which letters each part holds, not their
 * order.
 */
#include "text_processor/lx_obfuscator.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/text/icu_text.hpp"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

namespace {
using O = LXObfuscator;

// Sorting makes two anagrams of one word equal. It works on code points, so a surrogate pair
// counts as one letter.
QList<char32_t> sorted_points(const QString &text)
{
    QList<char32_t> points = platform::text::codePoints(text);
    std::sort(points.begin(), points.end());
    return points;
}
}  // namespace

// Only small vowels count as vowels: "AUTO" passes the vowel mode untouched, and the consonant
// mode turns "Auto" into "_u_o". That mode replaces spaces too, so "ice cream" becomes
// "i_e___ea_". A mode outside the known ones leaves the word as it is.
TEST(LXObfuscator, ReplacesVowelsOrEverythingElseLiterally)
{
    struct Case {
        qint64 mode;
        QString fill;
        QString word;
        QString expected;
    };
    const QList<Case> cases = {
        {O::HINT_OBFUSCATE_VOWELS, "_", "haus", "h__s"},
        {O::HINT_OBFUSCATE_VOWELS, "_", "Haus", "H__s"},
        {O::HINT_OBFUSCATE_VOWELS, "_", "AUTO", "AUTO"},
        {O::HINT_OBFUSCATE_VOWELS, "_", "Käse", "K_s_"},
        {O::HINT_OBFUSCATE_VOWELS, "_", "café", "c_fé"},
        {O::HINT_OBFUSCATE_VOWELS, "_", "rhythm", "rhythm"},
        {O::HINT_OBFUSCATE_VOWELS, "__", "haus", "h____s"},
        {O::HINT_OBFUSCATE_VOWELS, "", "haus", "hs"},
        {O::HINT_OBFUSCATE_VOWELS, "$1\\", "ja", "j$1\\"},
        {O::HINT_OBFUSCATE_CONSONANTS, "_", "haus", "_au_"},
        {O::HINT_OBFUSCATE_CONSONANTS, "_", "Auto", "_u_o"},
        {O::HINT_OBFUSCATE_CONSONANTS, "_", "ice cream", "i_e___ea_"},
        {O::HINT_OBFUSCATE_CONSONANTS, "_", "aua", "aua"},
        {O::HINT_OBFUSCATE_CONSONANTS, "_", "a😀b", "a__"},  // one fill per code point
        {O::HINT_OBFUSCATE_NONE, "_", "haus", "haus"},
        {4, "_", "haus", "haus"},
        {-1, "_", "haus", "haus"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(O(c.mode, c.fill).process(c.word), c.expected) << c.word.toStdString() << " mode " << c.mode;
}

// Parts are joined by one space, so "a--b" gives "a", two spaces and "b", with an empty part
// between. Separators at the end leave no part.
TEST(LXObfuscator, AnagramShufflesEachPartAndDropsSeparators)
{
    struct Case {
        QString word;
        QStringList parts;  // the letters of each part of the result, in order
    };
    const QList<Case> cases = {
        {"don't", {"don", "t"}},
        {"well-known", {"well", "known"}},
        {"Hello!", {"Hello"}},
        {"a--b", {"a", "", "b"}},
        {"!?", {}},
        {"", {}},
        {"x", {"x"}},
        {"Straße_2", {"Straße_2"}},  // "_" and digits are word characters
    };
    platform::RandomSource::shared().seed(7);
    for (const Case &c : cases) {
        const QString result = O(O::HINT_OBFUSCATE_ANAGRAM, "_").process(c.word);
        // Splitting an empty string yields one empty part, not none, so the empty result is
        // handled apart.
        const QStringList parts = result.isEmpty() ? QStringList() : result.split(u' ');
        ASSERT_EQ(parts.size(), c.parts.size()) << c.word.toStdString() << " -> " << result.toStdString();
        for (qsizetype i = 0; i < parts.size(); ++i)
            EXPECT_EQ(sorted_points(parts[i]), sorted_points(c.parts[i])) << c.word.toStdString();
    }

    // Six different letters have 720 orders, so twenty seeds should give many distinct ones; a
    // shuffle that ignored the seed would fail here.
    QSet<QString> orders;
    for (int seed = 0; seed < 20; ++seed) {
        platform::RandomSource::shared().seed(seed);
        orders << O(O::HINT_OBFUSCATE_ANAGRAM, "_").process("abcdef");
    }
    EXPECT_GT(orders.size(), 10);
}
