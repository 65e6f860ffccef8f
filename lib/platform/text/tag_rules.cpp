#include "platform/text/tag_rules.hpp"

#include "platform/text/english_tag_rules.hpp"
#include "platform/text/german_tag_rules.hpp"

namespace platform {

std::unique_ptr<TagRules> TagRules::forLanguage(const QString &language, std::shared_ptr<const Lexicon> lexicon)
{
    if (language == QLatin1String("en"))
        return std::make_unique<EnglishTagRules>(std::move(lexicon));
    return std::make_unique<GermanTagRules>(std::move(lexicon));
}

bool TagRules::isAddressLike(QStringView word)
{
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
        if (added) {
            word.info->address = isAddressLike(word.surface);
            lookUpWord(word);
        }
    }
}

}  // namespace platform
