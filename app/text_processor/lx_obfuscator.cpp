#include "lx_obfuscator.hpp"

#include "text_processor/lx_output_budget.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/text/icu_text.hpp"

using platform::text::Regex;

LXObfuscator::LXObfuscator(qint64 mode, const QString &fill_character, LXOutputBudget *budget,
                           platform::RandomSource *random)
    : mode_(mode), fill_character_(fill_character), budget_(budget),
      random_(random ? random : &platform::RandomSource::shared())
{
}

QString LXObfuscator::process(const QString &word) const
{
    if (mode_ == HINT_OBFUSCATE_VOWELS)
        return obfuscate_vowels(word);
    if (mode_ == HINT_OBFUSCATE_CONSONANTS)
        return obfuscate_consonants(word);
    if (mode_ == HINT_OBFUSCATE_ANAGRAM)
        return obfuscate_anagram(word);
    return word;
}

// Only the eight lower-case vowels count: upper-case and other accented vowels, and y, do not.
QString LXObfuscator::obfuscate_vowels(const QString &word) const
{
    static const Regex vowel(QStringLiteral("[aeiouäöü]"));
    if (fill_character_.size() <= 1 || !budget_)
        return vowel.replaceAllLiteral(word, fill_character_);
    return vowel.replaceAllLiteral(word, affordable_fill(vowel.count(word)));
}

QString LXObfuscator::obfuscate_consonants(const QString &word) const
{
    static const Regex not_vowel(QStringLiteral("[^aeiouäöü]"));
    if (fill_character_.size() <= 1 || !budget_)
        return not_vowel.replaceAllLiteral(word, fill_character_);
    return not_vowel.replaceAllLiteral(word, affordable_fill(not_vowel.count(word)));
}

// Every replaced letter is at least one unit, so the word grows by at most the fill's length
// less one per letter. The fallback, one code point, grows it at most twofold.
QString LXObfuscator::affordable_fill(qsizetype replaced) const
{
    if (budget_->take(qint64(replaced) * (fill_character_.size() - 1)))
        return fill_character_;
    const qsizetype first = fill_character_.front().isHighSurrogate() ? 2 : 1;
    return fill_character_.first(first);
}

// Each part between two non-word characters is shuffled on its own; the separators become
// single blanks between the parts and vanish at the ends.
QString LXObfuscator::obfuscate_anagram(const QString &word) const
{
    static const Regex non_word(QStringLiteral("\\W"));
    QString result;
    for (const QString &piece : non_word.split(word)) {
        if (!result.isEmpty())
            result += u' ';
        QList<char32_t> letters = platform::text::codePoints(piece);
        random_->shuffle(letters);
        result += platform::text::fromCodePoints(letters);
    }
    return result;
}
