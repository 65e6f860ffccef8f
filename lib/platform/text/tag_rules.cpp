/*
 * Keeps one record of lexicon facts per distinct word form, so that a repeated word costs a probe
 * instead of a lookup. lookUpAll() asks infoFor() for the word's slot and, where that is still
 * empty, adds a record to infos_ and has the language's lookUpWord() fill it. The table is mutable
 * state changed by const methods without a lock, so one object must not serve several threads at
 * once.
 */
#include "platform/text/tag_rules.hpp"

#include "platform/text/english_tag_rules.hpp"
#include "platform/text/german_tag_rules.hpp"

#include <QHashSeed>
#include <algorithm>

namespace platform {

// The seed differs from process to process, so that no text can be written to collide in the table.
TagRules::TagRules(std::shared_ptr<const Lexicon> lexicon)
    : lexicon_(std::move(lexicon)), seed_(size_t(QHashSeed::globalSeed()))
{
}

std::unique_ptr<TagRules> TagRules::forLanguage(const QString &language, std::shared_ptr<const Lexicon> lexicon)
{
    if (language == QLatin1String("en"))
        return std::make_unique<EnglishTagRules>(std::move(lexicon));
    return std::make_unique<GermanTagRules>(std::move(lexicon));
}

LexEntry TagRules::entryOf(std::initializer_list<LexClass> classes)
{
    LexEntry entry;
    int rank = 0;
    for (LexClass c : classes) {
        entry.mask |= lexBit(c);
        // The mask takes every class, the ranking only the first four.
        if (rank < 4)
            entry.ranked[rank++] = c;
    }
    return entry;
}

bool TagRules::endsWithAny(const QString &word, std::initializer_list<const char16_t *> suffixes, qsizetype minStem)
{
    for (const char16_t *suffix : suffixes) {
        const QStringView s(suffix);
        if (word.size() >= s.size() + minStem && word.endsWith(s))
            return true;
    }
    return false;
}

bool TagRules::isAddressLike(QStringView word)
{
    // Both neighbours must exist, so a mark at either end never counts: "usw." is no address,
    // while "3.5" and "and/or" are.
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
        WordInfo *&info = infoFor(word);
        if (info) {
            word.info = info;
            continue;
        }
        // The slot is filled at once: left null, it would still count as free. word.info must be
        // set before lookUpWord(), which writes through it.
        info = word.info = &infos_.emplace_back();
        info->address = isAddressLike(word.surface);
        lookUpWord(word);
    }
}

WordInfo *&TagRules::infoFor(const WordToken &word) const
{
    // Growing comes before probing, because it would invalidate the returned reference. With 256
    // slots, 128 records fit; the next call doubles the table.
    if ((infos_.size() + 1) * 2 > slots_.size())
        grow();
    const size_t hash =
        wordHash(word.surface, seed_) ^ (word.sentenceInitial ? 0x9e3779b9u : 0u) ^ (word.shouting ? 0x7f4a7c15u : 0u);
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = slots_[i];
        if (!slot.info) {
            slot = {hash, word.surface, nullptr, word.sentenceInitial, word.shouting};
            return slot.info;
        }
        if (slot.hash == hash && slot.sentenceInitial == word.sentenceInitial && slot.shouting == word.shouting &&
            slot.surface == word.surface)
            return slot.info;
    }
}

void TagRules::grow() const
{
    std::vector<Slot> old(std::max<size_t>(slots_.size() * 2, 256));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot &slot : old) {
        if (!slot.info)
            continue;
        size_t i = slot.hash & mask;
        // Stored forms are all distinct, so a free place is enough and no strings are compared.
        while (slots_[i].info)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace platform
