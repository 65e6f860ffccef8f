/*
 * Finds the words of one text and trims each to what a gap may take; a word of punctuation alone
 * keeps an empty part at its start. The platform supplies extents and parts, and the methods here
 * search, cut or widen them. The language and the word list are worked out once and kept, which
 * holds because the text is set only at construction. After words() has run, word_at searches that
 * list instead of asking the platform, and stretch_part and grown_to_word both build on word_at.
 */
#include "lx_word_edges.hpp"

#include "platform/text/linguistic_tagger.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace {

using Part = LXWordEdges::Part;

// Whether [start, end) of `text` holds nothing but punctuation: no part for a gap.
bool is_punctuation_alone(QStringView text, qsizetype start, qsizetype end)
{
    // U16_NEXT itself moves `i` past the code point it reads, so the loop has no step. An empty
    // range gives true.
    for (qsizetype i = start; i < end;) {
        UChar32 c;
        U16_NEXT(text.utf16(), i, end, c);
        if (!u_ispunct(c))
            return false;
    }
    return true;
}

bool holds_letter_or_digit(QStringView text, qsizetype start, qsizetype end)
{
    // Half of a surrogate pair cannot be classified alone, so it counts as a letter and stops
    // grown_to_word from growing across it.
    for (qsizetype i = start; i < end; ++i) {
        if (text[i].isLetterOrNumber() || text[i].isSurrogate())
            return true;
    }
    return false;
}

}  // namespace

LXWordEdges::Part LXWordEdges::gap_part(QStringView word, const QString &language)
{
    const Part part = platform::WordEdges::wordPart(word, language);
    return is_punctuation_alone(word, part.start, part.end) ? Part{part.start, part.start} : part;
}

LXWordEdges::LXWordEdges(const QString &text) : text_(text) {}

LXWordEdges::Word LXWordEdges::with_gap_part(Word word) const
{
    if (is_punctuation_alone(text_, word.part.start, word.part.end))
        word.part.end = word.part.start;
    return word;
}

const QList<LXWordEdges::Word> &LXWordEdges::words() const
{
    if (!words_) {
        QList<Word> all = platform::WordEdges::words(text_, language());
        for (Word &word : all)
            word = with_gap_part(word);
        words_ = std::move(all);
    }
    return *words_;
}

LXWordEdges::Word LXWordEdges::word_at(qsizetype position) const
{
    if (words_) {
        // Finds the first word starting after `position`; only the one before it can hold the
        // position. With extents [0, 5) and [6, 8), position 5 is held by neither and gives an
        // empty word.
        const auto after = std::upper_bound(words_->cbegin(), words_->cend(), position,
                                            [](qsizetype p, const Word &word) { return p < word.extent.start; });
        if (after != words_->cbegin() && std::prev(after)->extent.contains(position))
            return *std::prev(after);
        return {{position, position}, {position, position}};
    }
    return with_gap_part(platform::WordEdges::wordAt(text_, position, language()));
}

LXWordEdges::Part LXWordEdges::stretch_part(qsizetype start, qsizetype end) const
{
    std::optional<Part> first;
    Part last;
    for (qsizetype i = start; i < end;) {
        const Word word = word_at(i);
        if (word.extent.empty()) {
            // An empty extent would leave `i` where it is, so a blank is stepped over by hand.
            ++i;
            continue;
        }
        const Part part{std::max(word.part.start, start), std::min(word.part.end, end)};
        // Tested again after the cut, which can leave punctuation alone: [3, 4) of "U.S." is just
        // a full stop.
        if (!part.empty() && !is_punctuation_alone(text_, part.start, part.end)) {
            if (!first)
                first = part;
            last = part;
        }
        i = word.extent.end;
    }
    return first ? Part{first->start, last.end} : Part{};
}

LXWordEdges::Part LXWordEdges::grown_to_word(qsizetype start, qsizetype end) const
{
    if (end <= start)
        return {start, end};
    const Part first = word_at(start).part;
    // `end` is exclusive, hence end - 1. For [0, 2) of "Mr." the part is [0, 3) with only the full
    // stop between, so the end grows to 3.
    const Part last = word_at(end - 1).part;
    Part grown{start, end};
    if (first.contains(start) && !holds_letter_or_digit(text_, first.start, start))
        grown.start = first.start;
    if (last.contains(end - 1) && !holds_letter_or_digit(text_, end, last.end))
        grown.end = std::max(end, last.end);
    return grown;
}

bool LXWordEdges::spans_blank(const Word &word) const
{
    for (qsizetype i = word.extent.start; i < word.extent.end; ++i) {
        if (text_[i].isSpace())
            return true;
    }
    return false;
}

QString LXWordEdges::language() const
{
    if (!language_)
        language_ = platform::LinguisticTagger::languageOf(text_);
    return *language_;
}
