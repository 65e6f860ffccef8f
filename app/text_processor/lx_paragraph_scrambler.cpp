#include "lx_paragraph_scrambler.hpp"

#include "platform/foundation/random_source.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <algorithm>

using platform::text::Regex;

namespace {
const QString PARAGRAPH_BREAK = QStringLiteral("\n\n");

// The text parted at its blank lines as platform::text::split parts it (leading and inner empty
// pieces kept, trailing ones dropped, none for the empty text), but never within a gap: a gap that
// runs over a blank line keeps the paragraphs it joins together, so that it stays one gap and no
// paragraph's field lands in it.
QStringList paragraphs_of(const QString &text)
{
    const QList<LXGapSyntax::Span> gaps = LXGapSyntax::gap_spans(text);
    auto gap = gaps.begin();
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(PARAGRAPH_BREAK); at >= 0; at = text.indexOf(PARAGRAPH_BREAK, at)) {
        while (gap != gaps.end() && gap->end <= at)
            ++gap;
        if (gap != gaps.end() && gap->start < at) {
            at = gap->end;
            continue;
        }
        pieces << text.mid(start, at - start);
        start = at += PARAGRAPH_BREAK.size();
    }
    pieces << text.mid(start);
    while (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}
}  // namespace

LXParagraphScrambler::LXParagraphScrambler(LXTextProcessor::OutputMode mode, const LXExerciseSettings &settings,
                                           platform::RandomSource *random)
    : mode_(mode), settings_(settings), random_(random ? random : &platform::RandomSource::shared())
{
}

void LXParagraphScrambler::set_src_string(const QString &text)
{
    src_string_ = text;
    paragraphs_.reset();
    mixed_paragraphs_.reset();
    shown_paragraphs_.reset();
}

QString LXParagraphScrambler::scramble(const QString &text)
{
    set_src_string(text);
    const QString field = fill_in_field();
    return field + shown_paragraphs().join(PARAGRAPH_BREAK + field);
}

QString LXParagraphScrambler::task_text() const
{
    const LXExerciseSettings current = settings();
    if (!current.scramble_paragraphs)
        return QString("");
    return u' ' + loc_str(current.scramble_task_text);
}

QString LXParagraphScrambler::key_text()
{
    const QStringList &shown = shown_paragraphs();
    const QList<qsizetype> &positions = mixed_paragraphs();
    QString result("");
    for (qsizetype i = 0; i < shown.size(); ++i)
        result += key_field(positions[i] + 1) + shown[i] + PARAGRAPH_BREAK;
    return result;
}

const QStringList &LXParagraphScrambler::paragraphs()
{
    if (paragraphs_)
        return *paragraphs_;
    paragraphs_ = paragraphs_of(src_string_);
    return *paragraphs_;
}

// Numbered paragraphs are numbered in the order the learner sees them: a number that followed
// the paragraph from its former place would be the very answer the field asks for.
const QStringList &LXParagraphScrambler::shown_paragraphs()
{
    if (shown_paragraphs_)
        return *shown_paragraphs_;
    const QStringList &source = paragraphs();
    const bool numbered = settings().number_paragraphs;
    auto number = LXTextProcessor::number_block();
    QStringList shown;
    shown.reserve(source.size());
    for (const qsizetype position : mixed_paragraphs())
        shown << (numbered ? number(source[position]) : source[position]);
    shown_paragraphs_ = std::move(shown);
    return *shown_paragraphs_;
}

// An order that reads as the text did would hand the learner a solved task, so such a draw is
// made again: every other order keeps its equal chance. Paragraphs that are all the same text
// cannot be shown out of order, and then the first draw stands. Otherwise at most one draw in two
// reads as the text, so the drawing soon ends.
const QList<qsizetype> &LXParagraphScrambler::mixed_paragraphs()
{
    if (mixed_paragraphs_)
        return *mixed_paragraphs_;
    const QStringList &source = paragraphs();
    QList<qsizetype> positions;
    positions.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i)
        positions << i;
    const bool can_move = std::any_of(source.cbegin(), source.cend(),
                                      [&](const QString &paragraph) { return paragraph != source.first(); });
    const auto reads_as_source = [&] {
        for (qsizetype i = 0; i < positions.size(); ++i) {
            if (source[positions[i]] != source[i])
                return false;
        }
        return true;
    };
    do
        random_->shuffle(positions);
    while (can_move && reads_as_source());
    mixed_paragraphs_ = std::move(positions);
    return *mixed_paragraphs_;
}

QString LXParagraphScrambler::fill_in_field() const
{
    QString line = loc_str(QStringLiteral("Paragraph")) + u' ' + filler().repeated(10) + u'\n';
    if (mode_ == LXTextProcessor::DOCX_MODE)
        return QStringLiteral("\n\n") + line + u'\n';
    return line;
}

QString LXParagraphScrambler::key_field(qsizetype number) const
{
    static const Regex filler_run(u'\\' + filler() + u'+');
    return filler_run.replaceAllLiteral(fill_in_field(), QString::number(number));
}
