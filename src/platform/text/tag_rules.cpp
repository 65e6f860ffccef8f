/*
 * Chooses the tagging rules for a language and fills in the tokens' word information, looking up
 * each distinct combination of surface and position flags once and sharing the result.
 */
#include "platform/text/tag_rules.hpp"

#include "platform/text/english_tag_rules.hpp"
#include "platform/text/german_tag_rules.hpp"

namespace platform {

std::unique_ptr<TagRules> TagRules::forLanguage(const QString &language, std::shared_ptr<const Lexicon> lexicon)
{
    if (language == QLatin1String("en"))
        return std::make_unique<EnglishTagRules>(std::move(lexicon));
    // Any language other than "en" gets the German rules.
    return std::make_unique<GermanTagRules>(std::move(lexicon));
}

LexEntry TagRules::entryOf(std::initializer_list<LexClass> classes)
{
    LexEntry entry;
    int rank = 0;
    for (LexClass c : classes) {
        entry.mask |= lexBit(c);
        // A fifth class and later ones still count in the mask but get no rank.
        if (rank < 4)
            entry.ranked[rank++] = c;
    }
    return entry;
}

bool TagRules::endsWithAny(const QString &word, std::initializer_list<const char16_t *> suffixes, qsizetype minStem)
{
    for (const char16_t *suffix : suffixes) {
        const QStringView s(suffix);
        // At least minStem characters must precede the suffix: "ing" with minStem 2 needs five.
        if (word.size() >= s.size() + minStem && word.endsWith(s))
            return true;
    }
    return false;
}

bool TagRules::isAddressLike(QStringView word)
{
    // The bounds keep both neighbours in range, so "a.b" matches and the final stop of "usw." does
    // not.
    for (qsizetype i = 1; i + 1 < word.size(); ++i) {
        const QChar c = word[i];
        if ((c == u'.' || c == u'@' || c == u'/') && word[i - 1].isLetterOrNumber() && word[i + 1].isLetterOrNumber())
            return true;
    }
    return false;
}

void TagRules::lookUpAll(QList<WordToken> &words) const
{
    for (WordToken &word : words) {
        const Key key{word.surface, word.sentenceInitial, word.shouting};
        auto [found, added] = looked_.try_emplace(key);
        word.info = &found->second;  // nodes of an unordered_map stay where they are
        // Later tokens with an equal key share this WordInfo, so a change through one shows in
        // all.
        if (added) {
            word.info->address = isAddressLike(word.surface);
            lookUpWord(word);
        }
    }
}

}  // namespace platform
