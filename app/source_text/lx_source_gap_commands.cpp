#include "source_text/lx_source_gap_commands.hpp"

#include "text_processor/lx_gap_syntax.hpp"

#include "linguistics/lx_string_processor.hpp"
#include "linguistics/lx_word_edges.hpp"
#include "source_text/lx_source_text_rewriter.hpp"
#include "source_text/lx_source_text_view.hpp"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

bool is_white_space(QChar c)
{
    return LXStringProcessor::is_white_space(c);
}

// Whether something other than white space touches text[start, end) from outside.
LXStringProcessor::Touching touching(const QString &text, qsizetype start, qsizetype end)
{
    return {start > 0 && !is_white_space(text[start - 1]), end < text.size() && !is_white_space(text[end])};
}

// text[start, end) with every whole gap in it replaced by what removing it leaves: a new gap
// around it takes the answers, not the hints and credits of the gaps it swallows. A marker that
// pairs with none stays.
QString with_gaps_unwrapped(const QString &text, qsizetype start, qsizetype end)
{
    return LXStringProcessor::without_gaps(text.sliced(start, end - start), LXStringProcessor::LoneMarkers::Keep,
                                           touching(text, start, end));
}

}  // namespace

bool LXSourceGapCommands::selected_gap(const LXSourceTextView &view) const
{
    return index_.gap_at(view.cursor_loc());
}

QString LXSourceGapCommands::selected_gap_text(const LXSourceTextView &view)
{
    const QString selected = view.selected_text();
    return with_gaps_unwrapped(selected, 0, selected.size());
}

void LXSourceGapCommands::gap_selection(LXSourceTextView &view)
{
    const QTextCursor cursor = view.textCursor();
    QString text = rewriter_.string();
    qsizetype start = std::min<qsizetype>(cursor.selectionStart(), text.size());
    qsizetype end = std::min<qsizetype>(cursor.selectionEnd(), text.size());
    // White space at the ends stays outside the gap: inside, it would be part of the answer, and
    // the sheet would set the next word right against the blank. White space alone is no answer.
    while (start < end && is_white_space(text[start]))
        ++start;
    while (end > start && is_white_space(text[end - 1]))
        --end;
    if (start == end && cursor.hasSelection())
        return;
    const LXWordEdges edges(text);
    end = edges.end_keeping_abbreviation(start, end);
    const Wrapped gap = gap_around(with_gaps_unwrapped(text, start, end), edges);
    text.replace(start, end - start, gap.text);
    if (rewriter_.replace_text(text))
        select_range(view, start + gap.behind, start + gap.behind);
}

// `unwrapped` between two markers. The sentence's punctuation at its ends ("hinaus.“", "(siehe")
// stays outside the gap, as the n-th word test leaves it outside (LXWordEdges), and so does a
// blank that a gap inside it kept at either end, to keep its answer apart from the word beside
// it, as the selection's own would. A selection of punctuation alone is gapped as it is: the
// teacher asks for that mark.
LXSourceGapCommands::Wrapped LXSourceGapCommands::gap_around(const QString &unwrapped, const LXWordEdges &edges)
{
    LXWordEdges::Part part = edges.stretch_part_of(unwrapped);
    if (part.empty()) {
        part = {0, unwrapped.size()};
        while (part.start < part.end && is_white_space(unwrapped[part.start]))
            ++part.start;
        while (part.end > part.start && is_white_space(unwrapped[part.end - 1]))
            --part.end;
        if (part.empty())
            part = {0, unwrapped.size()};
    }
    const QString gap =
        LXGapSyntax::GAP_MARKER + unwrapped.sliced(part.start, part.end - part.start) + LXGapSyntax::GAP_MARKER;
    return {unwrapped.first(part.start) + gap + unwrapped.sliced(part.end), part.start + gap.size()};
}

void LXSourceGapCommands::ungap_selection(LXSourceTextView &view)
{
    const std::optional<LXSourceGapIndex::GapSpan> gap = index_.gap_span_at(view.cursor_loc());
    if (!gap)
        return;
    QString text = rewriter_.string();
    const LXStringProcessor::RemovedGap removed = LXStringProcessor::removed_gap(
        QStringView(text).sliced(gap->start, gap->end - gap->start), touching(text, gap->start, gap->end));
    text.replace(gap->start, gap->end - gap->start, removed.text);
    const qsizetype answer = gap->start + removed.answer_start;
    if (rewriter_.replace_text(text))
        select_range(view, answer, answer + removed.answer_length);
}

void LXSourceGapCommands::remove_all_gaps(LXSourceTextView &view)
{
    // Paired from the text itself: the gap index pairs the markers the same way.
    const QString result = LXStringProcessor::without_gaps(rewriter_.string(), LXStringProcessor::LoneMarkers::Keep);
    if (rewriter_.replace_text(result))
        select_range(view, result.size(), result.size());
}

void LXSourceGapCommands::select_range(LXSourceTextView &view, qsizetype start, qsizetype end)
{
    const qsizetype length = rewriter_.string().size();
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(int(std::min(start, length)));
    cursor.setPosition(int(std::min(end, length)), QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}
