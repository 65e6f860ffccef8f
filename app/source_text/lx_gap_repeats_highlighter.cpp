/*
 * Turns the answers of the gap under the caret into one regex, searches the text around the
 * viewport with it and shows the matches as extra selections. mark_gap_repeats settles the gap and
 * its pattern, then show_repeats refreshes the cached matches if needed, drops those at the caret
 * and passes the rest to apply. Scrolling enters at show_repeats directly, so it relies on the
 * pattern left by the last mark_gap_repeats; an empty pattern means there is nothing to search
 * for.
 */
#include "source_text/lx_gap_repeats_highlighter.hpp"

#include "formats/lx_color.hpp"
#include "platform/text/icu_text.hpp"
#include "source_text/lx_text_attribute_table.hpp"
#include "text_processor/lx_gap.hpp"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Space and U+0009 to U+000D only; a no-break space counts as part of an answer.
bool is_ascii_space(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 0x09 && u <= 0x0D);
}

QString strip_ascii_space(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && is_ascii_space(text[from]))
        ++from;
    while (to > from && is_ascii_space(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// The answer written so that it matches itself only.
QString escape_answer(const QString &answer)
{
    // A backslash before any of these makes ICU read it literally, so "a.b" becomes "a\.b" and
    // does not find "axb".
    static const QString special = QStringLiteral(" #$()*+-.?[\\]^{|}");
    QString escaped;
    escaped.reserve(answer.size() * 2);
    for (const QChar c : answer) {
        switch (c.unicode()) {
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\v':
            escaped += QLatin1String("\\v");
            break;
        case u'\f':
            escaped += QLatin1String("\\f");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            if (special.contains(c))
                escaped += u'\\';
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

// The table is held by reference and must outlive this object. The text source must count
// positions as the document does, because match offsets become cursor positions.
LXGapRepeatsHighlighter::LXGapRepeatsHighlighter(QTextEdit *view, const LXTextAttributeTable &table, TextSource text)
    : LXHighlighter(view, default_attributes(), &table), table_(table), text_source_(std::move(text))
{
    if (!text_source_)
        text_source_ = [this] { return textStorage() ? textStorage()->toPlainText() : QString(); };
    // Scrolling shows text that was not searched: search it with the answers of the last gap.
    if (view)
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            // Empty once the caret has left the gap, so scrolling then brings no tints back.
            if (!pattern_.isEmpty())
                show_repeats(text_source_());
        });
}

LXGapRepeatsHighlighter::~LXGapRepeatsHighlighter() = default;

QTextCharFormat LXGapRepeatsHighlighter::default_attributes()
{
    QTextCharFormat format;
    format.setBackground(LXColor::gap_repeat_bgcolor());
    return format;
}

QString LXGapRepeatsHighlighter::repeat_pattern(const QStringList &alternatives)
{
    QStringList answers;
    for (const QString &answer : alternatives) {
        const QString escaped = escape_answer(strip_ascii_space(answer));
        // The length is taken after escaping: "a" is dropped, while "?" has become "\?" and stays.
        if (escaped.size() >= 2)
            answers << escaped;
    }
    // At one position the regex takes the first alternative that fits, so with "car|cars" the word
    // "cars" is matched as "car".
    return answers.join(u'|');
}

std::vector<LXGapRepeatsHighlighter::Range> LXGapRepeatsHighlighter::find_repeats(const QString &text,
                                                                                  const QString &pattern, Range window,
                                                                                  const LXTextAttributeTable &table)
{
    std::vector<Range> found;
    if (pattern.isEmpty())
        return found;
    std::optional<platform::text::Regex> regex;
    try {
        regex.emplace(pattern, platform::text::Regex::CaseInsensitive | platform::text::Regex::DotAll);
    } catch (const platform::text::RegexError &) {
        return found;
    }
    // The lower bound of the second clamp is the first one's result, so a window beyond the text
    // yields an empty part rather than a negative length.
    const qsizetype from = std::clamp<qsizetype>(window.location, 0, text.size());
    const qsizetype to = std::clamp<qsizetype>(window.end(), from, text.size());
    const QString part = from == 0 && to == text.size() ? text : text.mid(from, to - from);
    regex->forEachMatch(part, [&](const platform::text::RegexMatchRef &match) {
        // Matches count from the start of the part; the table expects positions in the whole text.
        const qsizetype start = from + match.start();
        if (match.length() > 0 && !table.is_in_gap(start))
            found.push_back({start, match.length()});
    });
    return found;
}

bool LXGapRepeatsHighlighter::mark_gap_repeats()
{
    // Tints shown for a gap the caret has left would stand on words for no reason a teacher can
    // see: they go with the caret (at the end of the text it is in no gap either).
    const qsizetype index = cursor_at_end_of_text() ? -1 : sel_gap();
    if (index < 0) {
        remove_gap_repeat_attributes();
        return false;
    }
    const QString text = text_source_();
    const std::uint64_t id = table_.gap_id(index);
    // The pattern is rebuilt for another gap, or when remove_gap_repeat_attributes or a gap
    // without usable answers left it empty.
    if (id != gap_id_ || pattern_.isEmpty()) {
        gap_id_ = id;
        pattern_ = repeat_pattern(table_.gap_object(index, text)->alternatives());
    }
    if (pattern_.isEmpty()) {
        apply({});
        return false;
    }
    show_repeats(text);
    return true;
}

void LXGapRepeatsHighlighter::show_repeats(const QString &text)
{
    const Range window = viewport_window(text.size());
    if (cached_gap_id_ != gap_id_ || cached_revision_ != table_.revision() || cached_window_ != window ||
        cached_pattern_ != pattern_) {
        cached_matches_ = find_repeats(text, pattern_, window, table_);
        cached_gap_id_ = gap_id_;
        cached_revision_ = table_.revision();
        cached_window_ = window;
        cached_pattern_ = pattern_;
        ++search_count_;
    }
    // The caret is filtered here and not in the search, so moving it leaves the cache valid. A
    // match at 10 of length 4 is hidden for carets 10 to 14.
    std::vector<Range> tinted;
    tinted.reserve(cached_matches_.size());
    for (const Range &match : cached_matches_)
        if (!cursor_in_range(match))
            tinted.push_back(match);
    apply(tinted);
}

// The cached matches stay: returning to the same gap with table revision and window unchanged
// needs no new search.
void LXGapRepeatsHighlighter::remove_gap_repeat_attributes()
{
    pattern_.clear();
    gap_id_ = 0;
    apply({});
}

std::vector<LXGapRepeatsHighlighter::Range> LXGapRepeatsHighlighter::gap_repeat_ranges() const
{
    std::vector<Range> ranges;
    if (!src_view())
        return ranges;
    for (const QTextEdit::ExtraSelection &selection : src_view()->extraSelections()) {
        const int start = selection.cursor.selectionStart();
        const int end = selection.cursor.selectionEnd();
        // A selection whose text was deleted has collapsed to nothing and is left out.
        if (end > start)
            ranges.push_back({start, end - start});
    }
    return ranges;
}

void LXGapRepeatsHighlighter::apply(const std::vector<Range> &ranges)
{
    QTextEdit *view = src_view();
    if (!view)
        return;
    // Both comparisons are needed: shown_ holds the positions as applied, while edits since then
    // may have moved the view's own selections.
    if (ranges == shown_ && gap_repeat_ranges() == ranges)
        return;  // nothing to repaint
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(qsizetype(ranges.size()));
    const QTextCharFormat tint = default_attributes();
    for (const Range &range : ranges) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(view->document());
        selection.cursor.setPosition(int(range.location));
        selection.cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
        selection.format = tint;
        selections << selection;
    }
    // This replaces the view's whole list of extra selections, whoever set them.
    view->setExtraSelections(selections);
    shown_ = ranges;
}

// For example, with 2500 to 3300 shown in a long text and a pattern of 10 characters, screen is
// 1000, from 1500 and to 4320; rounding outwards gives 1000 to 5000.
LXGapRepeatsHighlighter::Range LXGapRepeatsHighlighter::viewport_window(qsizetype text_length) const
{
    QTextEdit *view = src_view();
    // A view that is not visible gets the whole text searched.
    if (!view || !view->isVisible())
        return {0, text_length};
    const Range shown = visible_range(view);
    const qsizetype top = shown.location;
    const qsizetype bottom = shown.end();
    // A screen of margin on both sides, and room for a match that starts on screen and ends
    // below it.
    const qsizetype screen = std::max<qsizetype>(bottom - top, 1000);
    const qsizetype from = std::max<qsizetype>(0, top - screen);
    const qsizetype to = std::min(text_length, bottom + screen + 2 * pattern_.size());
    // Rounded to whole screens, so a caret step that scrolls a line does not miss the cache.
    return {from - from % screen, std::min(text_length, to + (screen - to % screen)) - (from - from % screen)};
}
