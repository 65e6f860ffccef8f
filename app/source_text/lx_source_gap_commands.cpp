#include "source_text/lx_source_gap_commands.hpp"

#include "text_processor/lx_gap_syntax.hpp"

#include "linguistics/lx_string_processor.hpp"
#include "source_text/lx_source_text_rewriter.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "text_processor/lx_gap.hpp"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <unicode/uchar.h>

namespace {

// White space is ICU's (every code point of it lies in the BMP, so a lone code unit tells).
bool is_white_space(QChar c)
{
    return u_isUWhiteSpace(UChar32(c.unicode()));
}

// `text` with every whole gap in it replaced by its first answer, as removing it leaves it: a new
// gap around it takes the answers, not the hints and credits of the gaps it swallows. A marker
// that pairs with none stays.
QString with_gaps_unwrapped(QStringView text)
{
    return LXStringProcessor::without_gaps(text.toString(), LXStringProcessor::LoneMarkers::Keep);
}

}  // namespace

bool LXSourceGapCommands::selected_gap(const LXSourceTextView &view) const
{
    return index_.gap_at(view.cursor_loc());
}

QString LXSourceGapCommands::selected_gap_text(const LXSourceTextView &view)
{
    return with_gaps_unwrapped(view.selected_text());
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
    const QString gap = LXGapSyntax::GAP_MARKER + with_gaps_unwrapped(QStringView(text).sliced(start, end - start)) +
                        LXGapSyntax::GAP_MARKER;
    text.replace(start, end - start, gap);
    if (rewriter_.replace_text(text))
        select_range(view, start + gap.size(), start + gap.size());
}

void LXSourceGapCommands::ungap_selection(LXSourceTextView &view)
{
    const std::optional<LXSourceGapIndex::GapSpan> gap = index_.gap_span_at(view.cursor_loc());
    if (!gap)
        return;
    QString text = rewriter_.string();
    const QString answer = LXGap::removed_text(QStringView(text).sliced(gap->start, gap->end - gap->start));
    text.replace(gap->start, gap->end - gap->start, answer);
    if (rewriter_.replace_text(text))
        select_range(view, gap->start, gap->start + answer.size());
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
