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

void PastedContentSink::lineBreak()
{
    beginContent();
    Place &here = place();
    here.spacePending = false;
    here.lineStart = true;
    count(1);
    if (writing())
        writeBreak();
}

void PastedContentSink::picture(const QString &source)
{
    beginContent();
    placePendingSpace();
    place().lineStart = false;
    count(pictureLength());
    if (writing())
        writePicture(source);
}

void PastedContentSink::boundary(BlockKind next)
{
    Place &here = place();
    here.blockPending = true;
    here.nextKind = next;
    here.spacePending = false;
    here.lineStart = true;
}

void PastedContentSink::separator()
{
    pendSpace(Look());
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
    // The text after a table follows its end at once.
    place() = Place{false, false, false, true, false, Look(), place().nextKind};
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

void PastedContentSink::beginList(bool ordered)
{
    lists_.push_back(List{ordered, false, false});
    boundary(place().nextKind);
}

void PastedContentSink::endList()
{
    const List list = lists_.back();
    lists_.pop_back();
    if (!list.written) {
        boundary(place().nextKind);
        return;
    }
    if (writing())
        writeList(false, list.ordered);
    pendAfterStructure();
}

// An item is a paragraph of its own at once, empty or not; the first writes its list.
void PastedContentSink::beginItem()
{
    endPlaceBlock();
    List &list = lists_.back();
    if (!list.written && writing())
        writeList(true, list.ordered);
    list.written = true;
    list.itemOpen = true;
    Place &here = place();
    if (here.hasContent)
        count(1);
    here = Place{true, false, false, true, false, Look(), here.nextKind};
    if (writing())
        writeItem(true);
}

void PastedContentSink::endItem()
{
    endPlaceBlock();
    lists_.back().itemOpen = false;
    if (writing())
        writeItem(false);
    pendAfterStructure();
}

// Content in a written list outside its items ends the list.
void PastedContentSink::endWrittenList()
{
    List &list = lists_.back();
    endPlaceBlock();
    if (writing())
        writeList(false, list.ordered);
    list.written = false;
    pendAfterStructure();
}

void PastedContentSink::finish()
{
    endPlaceBlock();
}

void PastedContentSink::piece(QStringView text, Look look)
{
    if (text.isEmpty())
        return;
    beginContent();
    placePendingSpace();
    place().lineStart = false;
    count(text.size());
    if (writing())
        writeText(text, look);
}

// A blank between text, in the look of the text it stood in first; none at a line's start.
void PastedContentSink::pendSpace(Look look)
{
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

// Content in a place without a paragraph, or after a boundary, opens one.
void PastedContentSink::beginContent()
{
    if (!lists_.empty() && lists_.back().written && !lists_.back().itemOpen)
        endWrittenList();
    Place &here = place();
    if (here.hasContent && !here.blockPending)
        return;
    const bool separated = here.hasContent && here.blockPending;
    if (separated)
        count(1);
    if (writing())
        openBlock(here.nextKind, separated && !here.afterStructure);
    here.hasContent = true;
    here.blockPending = false;
    here.afterStructure = false;
}

void PastedContentSink::endPlaceBlock()
{
    if (writing())
        closeBlock();
}

// After a list or an item, content opens a paragraph of its own.
void PastedContentSink::pendAfterStructure()
{
    Place &here = place();
    here.blockPending = here.hasContent;
    here.afterStructure = true;
    here.lineStart = true;
    here.spacePending = false;
}

}  // namespace platform
