#include "pasted_content_sink.hpp"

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
        else if (!place().lineStart)
            place().spacePending = true;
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
    placePendingSpace(Look());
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
    if (!place().lineStart)
        place().spacePending = true;
}

void PastedContentSink::beginTable()
{
    endPlaceBlock();
    count(1);
    if (writing())
        writeTable(true);
}

void PastedContentSink::endTable()
{
    count(1);
    if (writing())
        writeTable(false);
    afterStructure();
}

void PastedContentSink::beginRow()
{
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
    count(1);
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
    endPlaceBlock();
    if (writing())
        writeList(true, ordered);
}

void PastedContentSink::endList(bool ordered)
{
    if (writing())
        writeList(false, ordered);
    afterStructure();
}

void PastedContentSink::beginItem()
{
    count(1);
    if (writing())
        writeItem(true);
    places_.emplace_back();
}

void PastedContentSink::endItem()
{
    endPlaceBlock();
    places_.pop_back();
    if (writing())
        writeItem(false);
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
    placePendingSpace(look);
    place().lineStart = false;
    count(text.size());
    if (writing())
        writeText(text, look);
}

void PastedContentSink::placePendingSpace(Look look)
{
    if (!place().spacePending)
        return;
    place().spacePending = false;
    count(1);
    if (writing())
        writeText(u" ", look);
}

// Content in a place without a paragraph, or after a boundary, opens one.
void PastedContentSink::beginContent()
{
    Place &here = place();
    if (here.hasContent && !here.blockPending)
        return;
    const bool separated = here.hasContent && here.blockPending;
    if (separated)
        count(1);
    if (writing())
        openBlock(here.nextKind, separated);
    here.hasContent = true;
    here.blockPending = false;
}

void PastedContentSink::endPlaceBlock()
{
    if (writing())
        closeBlock();
}

// After a table or a list, content opens a new paragraph, as at the place's start.
void PastedContentSink::afterStructure()
{
    Place &here = place();
    here = Place{false, false, true, false, here.nextKind};
}

}  // namespace platform
