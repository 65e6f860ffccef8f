/*
 * Turns the calls of a content sink into one HTML string that grows as they arrive. A body
 * paragraph's opening tag is held back until text, a break or a picture comes, while a stack of
 * containers decides whether a block boundary starts a paragraph or just breaks a line. Bold,
 * italic and the like stay open from one run of text to the next while the look is unchanged.
 * Opening tags pass through element(), whose count abandoned() compares with the limit.
 */
#include "pasted_html_writer.hpp"

#include "pasted_html.hpp"

namespace platform {

bool PastedHtmlWriter::abandoned() const
{
    // A count equal to the limit is still accepted. End tags are appended directly and do not
    // count.
    return elements_ > PastedHtml::kMaxElements;
}

void PastedHtmlWriter::openBlock(BlockKind kind, int lines, bool afterStructure)
{
    if (containers_.back() != Container::Body) {
        // Inside a cell or item one br is written however many lines are asked for, and none right
        // after a structure, which has already begun a new line.
        if (lines > 0 && !afterStructure)
            element(QLatin1String("<br>"));
        return;
    }
    // Must come before the two strings are replaced, since the previous paragraph still needs its
    // own end tag from blockEnd_.
    closeBlock();
    // A heading level of zero means no heading, and a heading wins over preformatted: level 2
    // gives h2 at both ends.
    blockEnd_ = kind.heading ? QStringLiteral("</h%1>").arg(kind.heading) : QStringLiteral("</p>");
    if (kind.heading)
        blockStart_ = QStringLiteral("<h%1>").arg(kind.heading);
    else if (kind.preformatted)
        blockStart_ = QStringLiteral("<p style=\"white-space:pre-wrap\">");
    else
        blockStart_ = QStringLiteral("<p>");
}

// A paragraph of the body is begun with what goes into it, so that one left empty is known.
void PastedHtmlWriter::beginContent()
{
    // Empty means that the paragraph has already begun or that none is pending, as in a cell, so
    // each content writer can call this unconditionally.
    if (blockStart_.isEmpty())
        return;
    element(blockStart_);
    blockStart_.clear();
}

void PastedHtmlWriter::closeBlock()
{
    // The look's tags lie inside the paragraph, so they end first. In a cell or item this is all
    // that happens.
    closeLook();
    if (containers_.back() != Container::Body || blockEnd_.isEmpty())
        return;
    // An emptied start string means that the opening tag was written. Otherwise nothing went into
    // the block, and even a heading becomes an empty paragraph.
    if (blockStart_.isEmpty()) {
        html_ += blockEnd_;
    } else {
        // Qt leaves out an empty <p></p>, but keeps a paragraph it marks empty itself.
        element(QLatin1String("<p style=\"-qt-paragraph-type:empty\">"));
        html_ += QLatin1String("</p>");
        blockStart_.clear();
    }
    blockEnd_.clear();
}

void PastedHtmlWriter::writeText(QStringView text, Look look)
{
    // Comes before the look is opened, or the bold tag would stand outside the paragraph.
    beginContent();
    if (look != open_) {
        closeLook();
        openLook(look);
    }
    appendEscaped(text, false);
}

void PastedHtmlWriter::writeBreak()
{
    beginContent();
    element(QLatin1String("<br>"));
}

void PastedHtmlWriter::writePicture(const QString &source)
{
    beginContent();
    element(QLatin1String("<img src=\""));
    // The tag is still open inside its quoted attribute here, so a quote in the source has to be
    // escaped.
    appendEscaped(source, true);
    html_ += QLatin1String("\">");
}

void PastedHtmlWriter::writeTable(bool begin)
{
    closeBlock();
    if (begin)
        element(QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"));
    else
        html_ += QLatin1String("</table>");
}

void PastedHtmlWriter::writeRow(bool begin)
{
    closeBlock();
    if (begin)
        element(QLatin1String("<tr>"));
    else
        html_ += QLatin1String("</tr>");
}

// A cell's and an item's text is folded by the sink already; their preformatted text keeps its
// white space in Qt too.
void PastedHtmlWriter::writeCell(bool begin, bool header)
{
    // Runs before the push: once the top is Other, closeBlock() would leave the body's paragraph
    // without its end tag.
    closeBlock();
    if (begin) {
        element(header ? QLatin1String("<th style=\"white-space:pre-wrap\">")
                       : QLatin1String("<td style=\"white-space:pre-wrap\">"));
        containers_.push_back(Container::Other);
    } else {
        // Uncovers the container around the cell, which is again Other for a table nested in a
        // cell.
        containers_.pop_back();
        html_ += header ? QLatin1String("</th>") : QLatin1String("</td>");
    }
}

void PastedHtmlWriter::writeList(bool begin, bool ordered)
{
    closeBlock();
    if (begin)
        element(ordered ? QLatin1String("<ol>") : QLatin1String("<ul>"));
    else
        html_ += ordered ? QLatin1String("</ol>") : QLatin1String("</ul>");
}

void PastedHtmlWriter::writeItem(bool begin, int, QStringView)
{
    closeBlock();
    if (begin) {
        element(QLatin1String("<li style=\"white-space:pre-wrap\">"));
        containers_.push_back(Container::Other);
    } else {
        containers_.pop_back();
        html_ += QLatin1String("</li>");
    }
}

void PastedHtmlWriter::element(QLatin1String tag)
{
    ++elements_;
    html_ += tag;
}

void PastedHtmlWriter::element(const QString &tag)
{
    ++elements_;
    html_ += tag;
}

void PastedHtmlWriter::openLook(Look look)
{
    if (look.bold)
        element(QLatin1String("<b>"));
    if (look.italic)
        element(QLatin1String("<i>"));
    if (look.underline)
        element(QLatin1String("<u>"));
    if (look.script == Script::Super)
        element(QLatin1String("<sup>"));
    else if (look.script == Script::Sub)
        element(QLatin1String("<sub>"));
    open_ = look;
}

void PastedHtmlWriter::closeLook()
{
    // The reverse of the order in openLook(), so that the tags nest properly.
    if (open_.script == Script::Super)
        html_ += QLatin1String("</sup>");
    else if (open_.script == Script::Sub)
        html_ += QLatin1String("</sub>");
    if (open_.underline)
        html_ += QLatin1String("</u>");
    if (open_.italic)
        html_ += QLatin1String("</i>");
    if (open_.bold)
        html_ += QLatin1String("</b>");
    // Tells the next writeText() that no look is open, so a formatted run opens its tags anew.
    open_ = Look();
}

void PastedHtmlWriter::appendEscaped(QStringView text, bool attribute)
{
    // Going character by character keeps the ampersand of an entity just written from being
    // escaped again.
    for (const QChar c : text) {
        if (c == u'&')
            html_ += QLatin1String("&amp;");
        else if (c == u'<')
            html_ += QLatin1String("&lt;");
        else if (c == u'>')
            html_ += QLatin1String("&gt;");
        else if (attribute && c == u'"')
            html_ += QLatin1String("&quot;");
        else
            html_ += c;
    }
}

}  // namespace platform
