#include "lx_word_edges.hpp"

#include "platform/text/linguistic_tagger.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <QList>

namespace {

using Part = LXWordEdges::Part;

bool is_blank(QChar c)
{
    return c.isSpace();
}

// The words of `text` (runs of characters between white space), in text order.
QList<Part> words_of(QStringView text)
{
    QList<Part> words;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            words.append({start, i});
    }
    return words;
}

// The part of the word [word.start, word.end) of `text`, as offsets of the text.
template <typename PartOf>
Part part_in_text(QStringView text, const Part &word, const PartOf &part_of)
{
    const Part part = part_of(text.sliced(word.start, word.end - word.start));
    return {word.start + part.start, word.start + part.end};
}

template <typename PartOf>
Part stretch_part_with(QStringView stretch, const PartOf &part_of)
{
    const QList<Part> words = words_of(stretch);
    qsizetype first = 0;
    while (first < words.size() && part_in_text(stretch, words[first], part_of).empty())
        ++first;
    if (first == words.size())
        return {};
    qsizetype last = words.size() - 1;
    while (part_in_text(stretch, words[last], part_of).empty())
        --last;
    return {part_in_text(stretch, words[first], part_of).start, part_in_text(stretch, words[last], part_of).end};
}

}  // namespace

LXWordEdges::Part LXWordEdges::gap_part(QStringView word, const QString &language)
{
    const Part part = platform::WordEdges::wordPart(word, language);
    // Nothing but punctuation: no part for a gap.
    for (qsizetype i = part.start; i < part.end;) {
        UChar32 c;
        U16_NEXT(word.utf16(), i, part.end, c);
        if (!u_ispunct(c))
            return part;
    }
    return Part{part.start, part.start};
}

LXWordEdges::Part LXWordEdges::stretch_part(QStringView stretch, const QString &language)
{
    return stretch_part_with(stretch, [&language](QStringView word) { return gap_part(word, language); });
}

LXWordEdges::LXWordEdges(const QString &text) : text_(text) {}

LXWordEdges::Part LXWordEdges::gap_part_of(QStringView word) const
{
    return gap_part(word, language_for(word));
}

LXWordEdges::Part LXWordEdges::stretch_part_of(QStringView stretch) const
{
    return stretch_part_with(stretch, [this](QStringView word) { return gap_part_of(word); });
}

qsizetype LXWordEdges::end_keeping_abbreviation(qsizetype start, qsizetype end) const
{
    const QStringView text(text_);
    if (end <= start || end >= text.size() || text[end] != u'.')
        return end;
    qsizetype word_start = end;
    while (word_start > 0 && !is_blank(text[word_start - 1]))
        --word_start;
    qsizetype word_end = end + 1;
    while (word_end < text.size() && !is_blank(text[word_end]))
        ++word_end;
    const Part part =
        part_in_text(text, {word_start, word_end}, [this](QStringView word) { return gap_part_of(word); });
    return part.end == end + 1 ? end + 1 : end;
}

QString LXWordEdges::language() const
{
    if (!language_)
        language_ = platform::LinguisticTagger::languageOf(text_);
    return *language_;
}

QString LXWordEdges::language_for(QStringView word) const
{
    return word.contains(u'.') ? language() : QString();
}
