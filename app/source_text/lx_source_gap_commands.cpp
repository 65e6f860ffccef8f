#include "source_text/lx_source_gap_commands.hpp"

#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include "linguistics/lx_string_processor.hpp"
#include "linguistics/lx_word_edges.hpp"
#include "source_text/lx_source_text_rewriter.hpp"
#include "source_text/lx_source_text_view.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/document_interaction.hpp"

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

// The notice for a stretch whose gap would read otherwise: which text, and why nothing changed.
void refuse_gap(QWidget *window, const QString &answer)
{
    constexpr qsizetype SHOWN = 60;  // characters of the text named, so that the notice stays short
    const qsizetype cut = SHOWN - (answer.size() > SHOWN && answer[SHOWN - 1].isHighSurrogate() ? 1 : 0);
    const QString shown = answer.size() > SHOWN ? answer.first(cut) + QChar(0x2026) : answer;
    platform::Panels::current().showNotice(
        window, loc_str(QStringLiteral("“%@” cannot be made into a gap."), shown),
        loc_str(QStringLiteral("In a gap, “/” separates answers, “[…]” is a hint, “(2cr)” the credits, “<…>” an "
                               "addition to the answer and “_” the gap’s end, so this gap would ask for something "
                               "else. The text is as it was.")));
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

void LXSourceGapCommands::select_word_at_caret(LXSourceTextView &view) const
{
    view.select_word_at_caret();
    const QTextCursor cursor = view.textCursor();
    if (!cursor.hasSelection() || index_.gap_at(cursor.selectionStart()))
        return;
    // The run of word characters at the caret ("U" of "U.S.", "don" of "don't") is part of a
    // word, and the gap takes the word.
    const LXWordEdges edges(rewriter_.string());
    const LXWordEdges::Word word = edges.word_at(cursor.selectionStart());
    if (word.part.empty() || !word.part.contains(cursor.selectionStart()))
        return;
    select_range(view, std::min<qsizetype>(word.part.start, cursor.selectionStart()),
                 std::max<qsizetype>(word.part.end, cursor.selectionEnd()));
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
    // A selection that stops short of its word's own marks ("Mr" before its full stop,
    // "students" before the apostrophe) takes them.
    const LXWordEdges::Part grown = LXWordEdges(text).grown_to_word(start, end);
    start = grown.start;
    end = grown.end;
    const QString unwrapped = with_gaps_unwrapped(text, start, end);
    text.replace(start, end - start, unwrapped);
    const Wrapped gap = gap_around(LXWordEdges(text), start, start + unwrapped.size());
    const qsizetype lone = LXGapSyntax::lone_marker(text);
    if (!gap.reads_back || (lone >= 0 && lone < start + gap.behind)) {
        refuse_gap(view.window(), gap.answer);
        return;
    }
    text.replace(start, unwrapped.size(), gap.text);
    if (rewriter_.replace_text(text))
        select_range(view, start + gap.behind, start + gap.behind);
}

// The stretch [start, end) of the edges' text between two markers. The sentence's punctuation at
// its ends ("hinaus.“", "(siehe", the full stop after "Test") stays outside the gap, as the n-th
// word test leaves it outside (LXWordEdges), and so does a blank that a gap inside it kept at
// either end, to keep its answer apart from the word beside it, as the selection's own would. A
// selection of punctuation alone is gapped as it is: the teacher asks for that mark.
LXSourceGapCommands::Wrapped LXSourceGapCommands::gap_around(const LXWordEdges &edges, qsizetype start, qsizetype end)
{
    const QString &text = edges.text();
    LXWordEdges::Part part = edges.stretch_part(start, end);
    if (part.empty()) {
        part = {start, end};
        while (part.start < part.end && is_white_space(text[part.start]))
            ++part.start;
        while (part.end > part.start && is_white_space(text[part.end - 1]))
            --part.end;
        if (part.empty())
            part = {start, end};
    }
    const QString answer = text.sliced(part.start, part.end - part.start);
    const QString gap = LXGapSyntax::GAP_MARKER + answer + LXGapSyntax::GAP_MARKER;
    return {text.sliced(start, part.start - start) + gap + text.sliced(part.end, end - part.end),
            part.start - start + gap.size(), answer, answer.isEmpty() || LXGap::reads_back_as(answer)};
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

void LXSourceGapCommands::select_range(LXSourceTextView &view, qsizetype start, qsizetype end) const
{
    const qsizetype length = rewriter_.string().size();
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(int(std::min(start, length)));
    cursor.setPosition(int(std::min(end, length)), QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}
