#include "lx_hint_spelling.hpp"

#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include "platform/text/linguistic_tagger.hpp"
#include "platform/text/sentence_case.hpp"
#include "platform/text/sentence_ends.hpp"
#include "platform/text/word_edges.hpp"

#include <unicode/uchar.h>

namespace {

bool is_line_end(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85) ||
           c == QChar(0x0B) || c == QChar(0x0C);
}

bool is_quote(QChar c)
{
    return c == u'"' || c == u'\'' || c.category() == QChar::Punctuation_InitialQuote ||
           c.category() == QChar::Punctuation_FinalQuote;
}

// What may stand between a sentence's start and its first word: blanks, opening brackets and
// quotation marks, a dash that opens a line of dialogue, "¿" and "¡".
bool may_open_word(QChar c)
{
    if (is_line_end(c))
        return false;
    return c.isSpace() || is_quote(c) || c.category() == QChar::Punctuation_Open ||
           c.category() == QChar::Punctuation_Dash || c == QChar(0xBF) || c == QChar(0xA1);
}

// What may stand between the end of a sentence and the blank after it: closing brackets and
// quotation marks, and the marker that closes a gap holding the sentence's last word.
bool may_close_sentence(QChar c)
{
    return is_quote(c) || c.category() == QChar::Punctuation_Close || c == LXGapSyntax::GAP_MARKER.front();
}

}  // namespace

LXHintSpelling::LXHintSpelling(const QString &source) : source_(source) {}

LXHintSpelling::~LXHintSpelling() = default;

QString LXHintSpelling::language() const
{
    if (!language_)
        language_ = platform::LinguisticTagger::languageOf(source_);
    return *language_;
}

QString LXHintSpelling::without_edge_punctuation(const QString &text, const QString &followed_by) const
{
    // Most words hold no punctuation at all; only a full stop asks which abbreviations the
    // language knows.
    bool punctuation = false;
    bool full_stop = false;
    for (const QChar c : text) {
        punctuation = punctuation || c.isPunct();
        full_stop = full_stop || c == u'.';
    }
    if (!punctuation)
        return LXGapMarkup::stripped(text);
    return LXGapMarkup::stripped(platform::WordEdges::trimmed(text, full_stop ? language() : QString(), followed_by));
}

QString LXHintSpelling::lowered(const QString &text, const LXWordPlace &place) const
{
    if (!place.may_start_sentence)
        return text;
    // Only a capital asks the lexicon.
    bool capital = false;
    for (const QChar c : text) {
        if (c.isLetter() || c.isSurrogate()) {
            capital = !c.isLower();
            break;
        }
    }
    if (!capital)
        return text;
    if (!sentence_case_)
        sentence_case_ = std::make_unique<platform::SentenceCase>(language());
    return sentence_case_->lowered(text, platform::SentenceCase::Place::MayStartSentence, place.sentence_after);
}

bool LXHintSpelling::may_start_sentence(QStringView text, qsizetype start, bool numbered) const
{
    qsizetype at = start;
    while (at > 0 && may_open_word(text[at - 1]))
        --at;
    if (at == 0 || is_line_end(text[at - 1]))
        return true;
    if (numbered && text[at - 1].isDigit()) {
        qsizetype digits = at - 1;
        while (digits > 0 && text[digits - 1].isDigit())
            --digits;
        if (digits == 0 || is_line_end(text[digits - 1]))
            return true;
    }
    if (at == start)
        return false;  // no blank nor opening mark before the word: it goes on a word
    qsizetype end = at;
    while (end > 0 && may_close_sentence(text[end - 1]))
        --end;
    return end > 0 && ends_sentence(text, end);
}

// Whether the character before `end` ends a sentence.
bool LXHintSpelling::ends_sentence(QStringView text, qsizetype end) const
{
    const QChar c = text[end - 1];
    if (c == u':' || c == QChar(0x2026))
        return true;
    if (c.isSurrogate())
        return false;
    const auto kind = USentenceBreak(u_getIntPropertyValue(c.unicode(), UCHAR_SENTENCE_BREAK));
    if (kind != U_SB_STERM && kind != U_SB_ATERM)
        return false;
    return platform::SentenceEnds::endsAtMark(text, end - 1, language());
}
