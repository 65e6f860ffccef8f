#include "pasted_content_sink.hpp"

#include <algorithm>

namespace platform {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

}  // namespace

void PastedContentSink::text(QStringView text, Look look, bool preformatted)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (preformatted ? c != u'\n' : !isHtmlSpace(c))
            continue;
        piece(text.sliced(from, i - from), look);
        if (preformatted)
            lineBreak();
        else
            pendSpace(look);
        from = i + 1;
    }
    piece(text.sliced(from), look);
}

// A break ends its line once anything follows it; one that ends a paragraph makes no empty line.
// In plain text, a break before a paragraph's content is an empty line at its edge (but in a cell
// of a line, whose row stays on its line up to the cell's content).
void PastedContentSink::lineBreak()
{
    if (betweenCells())
        return;
    if (plain() && lineCells_.empty()) {
        Place &here = place();
        if (!here.emptyBlock && (!here.hasContent || here.blockPending)) {
            here.emptyLines += 1;
            return;
        }
    }
    if (!beginContent())
        return;
    Place &here = place();
    here.breaks += 1;
    here.spacePending = false;
    here.lineStart = true;
}

void PastedContentSink::picture(const QString &source)
{
    if (!beginContent())
        return;
    placeContent();
    placePendingSpace();
    place().lineStart = false;
    count(plain() ? 0 : 1);
    if (writing())
        writePicture(source);
}

void PastedContentSink::boundary(BlockKind next, Gap gap)
{
    if (betweenCells())
        return;
    if (!lineCells_.empty()) {
        LineCell &cell = lineCells_.back();
        if (cell.hasContent) {
            cell.blockPending = true;
            cell.gap = std::max(cell.gap, int(gap));
            cell.nextKind = next;
        }
        return;
    }
    separateBlock(next, int(gap));
}

void PastedContentSink::separateBlock(BlockKind next, int gap)
{
    endBreaks();
    Place &here = place();
    here.blockPending = true;
    here.gap = std::max(here.gap, gap);
    here.nextKind = next;
    here.spacePending = false;
    here.lineStart = true;
}

void PastedContentSink::separator()
{
    if (betweenCells())
        return;
    if (place().breaks > 0) {
        // The cell's end ends the line its last break ended.
        flushBreaks(1);
        place().breaks = 0;
        place().lineStart = false;
    }
    if (!plain()) {
        pendSpace(Look());
        return;
    }
    // A tab stands for each cell, an empty one too; the cell's blanks at either side are folded.
    if (!beginContent())
        return;
    placeContent();
    place().spacePending = false;
    place().lineStart = true;
    count(1);
    if (writing())
        writeSeparator();
}

void PastedContentSink::beginLineCell(bool first)
{
    if (!first)
        separator();
    lineCells_.emplace_back();
}

void PastedContentSink::endLineCell()
{
    if (!lineCells_.empty())
        lineCells_.pop_back();
}

void PastedContentSink::beginTable()
{
    endPlaceBlock();
    Place &here = place();
    count(here.hasContent ? 2 : 1);
    tables_.emplace_back();
    if (writing())
        writeTable(true);
}

void PastedContentSink::endTable()
{
    const Table table = tables_.back();
    tables_.pop_back();
    count(1 + table.rows * table.columns - table.cells);
    if (writing())
        writeTable(false);
    // The text after a table in a cell follows its end at once; a paragraph or a list after one
    // in the body is a paragraph break apart from it in Qt's plain text.
    Place after;
    after.nextKind = place().nextKind;
    after.hasContent = after.blockPending = after.afterStructure = places_.size() == 1;
    place() = after;
}

void PastedContentSink::beginRow()
{
    tables_.back().rows += 1;
    tables_.back().rowCells = 0;
    if (writing())
        writeRow(true);
}

void PastedContentSink::endRow()
{
    if (writing())
        writeRow(false);
}

void PastedContentSink::beginCell(bool header)
{
    Table &table = tables_.back();
    if (table.cells > 0)
        count(1);
    table.cells += 1;
    table.rowCells += 1;
    table.columns = std::max(table.columns, table.rowCells);
    if (writing())
        writeCell(true, header);
    places_.emplace_back();
}

void PastedContentSink::endCell(bool header)
{
    endPlaceBlock();
    places_.pop_back();
    if (writing())
        writeCell(false, header);
}

void PastedContentSink::beginList(bool ordered, int start)
{
    List list;
    list.ordered = ordered;
    list.next = start;
    list.place = places_.size() - 1;
    lists_.push_back(list);
}

void PastedContentSink::endList()
{
    const List list = lists_.back();
    lists_.pop_back();
    if (!list.written)
        return;
    endPlaceBlock();
    if (writing())
        writeList(false, list.ordered);
    pendAfterStructure();
}

// An item is a paragraph of its own at once, empty or not; the first writes its list.
void PastedContentSink::beginItem(std::optional<int> value)
{
    // The lists this one stands in outside their items end before it.
    endOpenLists(lists_.size() - 1);
    endPlaceBlock();
    const int indent = itemIndent();
    List &list = lists_.back();
    if (!list.written && writing())
        writeList(true, list.ordered);
    list.written = true;
    list.itemOpen = true;
    if (value)
        list.next = *value;
    QString lead(indent, u' ');
    lead += list.ordered ? QString::number(list.next) + QLatin1String(". ") : QStringLiteral("• ");
    list.next += 1;
    list.textColumn = int(lead.size());
    Place &here = place();
    const int lines = linesBefore();
    countLines(lines);
    if (plain())
        count(lead.size());
    Place item;
    item.hasContent = true;
    item.emptyBlock = true;
    item.nextKind = here.nextKind;
    here = item;
    if (writing())
        writeItem(true, lines, lead);
}

void PastedContentSink::endItem()
{
    endPlaceBlock();
    lists_.back().itemOpen = false;
    if (writing())
        writeItem(false, 0, {});
    pendAfterStructure();
}

void PastedContentSink::finish()
{
    endPlaceBlock();
}

void PastedContentSink::countLines(int lines)
{
    if (lines > 0)
        count(plain() ? lines : 1);
}

void PastedContentSink::piece(QStringView text, Look look)
{
    if (text.isEmpty() || !beginContent())
        return;
    placeContent();
    placePendingSpace();
    place().lineStart = false;
    count(text.size());
    if (writing())
        writeText(text, look);
}

// A blank between text, in the look of the text it stood in first; none at a line's start.
void PastedContentSink::pendSpace(Look look)
{
    if (betweenCells())
        return;
    Place &here = place();
    if (here.lineStart || here.spacePending)
        return;
    here.spacePending = true;
    here.spaceLook = look;
}

void PastedContentSink::placePendingSpace()
{
    Place &here = place();
    if (!here.spacePending)
        return;
    here.spacePending = false;
    count(1);
    if (writing())
        writeText(u" ", here.spaceLook);
}

// Content in a place without a paragraph, or after a boundary, opens one, unless an item's
// paragraph waits for it; in a table outside its cells it is not shown (false).
bool PastedContentSink::beginContent()
{
    if (betweenCells())
        return false;
    // A boundary in a cell of a line parts what the cell holds.
    for (LineCell &cell : lineCells_) {
        if (cell.blockPending)
            separateBlock(cell.nextKind, cell.gap);
        cell.blockPending = false;
        cell.gap = 0;
        cell.hasContent = true;
    }
    endOpenLists(lists_.size());
    Place &here = place();
    if (here.emptyBlock) {
        here.emptyBlock = false;
        here.blockPending = false;
        here.afterStructure = false;
        here.gap = 0;
        return true;
    }
    if (here.hasContent && !here.blockPending)
        return true;
    const int lines = linesBefore();
    countLines(lines);
    if (writing())
        openBlock(here.nextKind, lines, here.afterStructure);
    here.hasContent = true;
    here.blockPending = false;
    here.afterStructure = false;
    here.gap = 0;
    here.emptyLines = 0;
    here.lineStart = true;
    here.indentDue = true;
    return true;
}

// The line ends before a paragraph or an item: none for the first of its place, a blank line at
// most, the empty lines at its edges included.
int PastedContentSink::linesBefore() const
{
    const Place &here = places_.back();
    return here.hasContent ? std::min(int(Gap::Paragraph), std::max(here.gap, 1 + here.emptyLines)) : 0;
}

// Writes the pending line breaks but the last `kept`.
void PastedContentSink::flushBreaks(int kept)
{
    Place &here = place();
    for (; here.breaks > kept; --here.breaks) {
        here.indentDue = true;
        count(1);
        if (writing())
            writeBreak();
    }
}

// The paragraph ends: the last of its pending breaks ends its line, and those before it are empty
// lines, which in plain text join what parts it from the next.
void PastedContentSink::endBreaks()
{
    Place &here = place();
    if (here.breaks == 0)
        return;
    if (plain()) {
        here.emptyLines += here.breaks - 1;
        here.breaks = 0;
        return;
    }
    flushBreaks(1);
    here.breaks = 0;
}

// What goes on a line: the breaks pending before it first, then a new line's indentation.
void PastedContentSink::placeContent()
{
    flushBreaks(0);
    Place &here = place();
    if (!here.indentDue)
        return;
    here.indentDue = false;
    const int columns = plain() ? itemIndent() : 0;
    if (columns == 0)
        return;
    count(columns);
    if (writing())
        writeIndent(columns);
}

// Where the text of the innermost open item of this place begins; 0 outside items.
int PastedContentSink::itemIndent() const
{
    for (auto list = lists_.rbegin(); list != lists_.rend() && list->place + 1 == places_.size(); ++list) {
        if (list->itemOpen)
            return list->textColumn;
    }
    return 0;
}

// Content in a written list outside its items ends the list, and so the written lists of this
// place that it stands in outside their items, up to the first of the `outermost` lists with an
// item open.
void PastedContentSink::endOpenLists(std::size_t outermost)
{
    for (std::size_t i = outermost; i-- > 0 && lists_[i].place + 1 == places_.size();) {
        List &list = lists_[i];
        if (list.itemOpen)
            return;
        if (!list.written)
            continue;
        endPlaceBlock();
        if (writing())
            writeList(false, list.ordered);
        list.written = false;
        pendAfterStructure();
    }
}

void PastedContentSink::endPlaceBlock()
{
    endBreaks();
    if (writing())
        closeBlock();
}

// After a list or an item, content opens a paragraph of its own.
void PastedContentSink::pendAfterStructure()
{
    Place &here = place();
    here.blockPending = here.hasContent;
    here.emptyBlock = false;
    here.afterStructure = true;
    here.lineStart = true;
    here.spacePending = false;
}

}  // namespace platform
