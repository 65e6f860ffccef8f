#include "pasted_html_writer.hpp"

#include "pasted_html.hpp"

namespace platform {

bool PastedHtmlWriter::abandoned() const
{
    return elements_ > PastedHtml::kMaxElements;
}

void PastedHtmlWriter::openBlock(BlockKind kind, bool separated)
{
    if (containers_.back() != Container::Body) {
        if (separated)
            element(QLatin1String("<br>"));
        return;
    }
    closeBlock();
    blockEnd_ = kind.heading ? QStringLiteral("</h%1>").arg(kind.heading) : QStringLiteral("</p>");
    if (kind.heading)
        element(QStringLiteral("<h%1>").arg(kind.heading));
    else if (kind.preformatted)
        element(QLatin1String("<p style=\"white-space:pre-wrap\">"));
    else
        element(QLatin1String("<p>"));
}

void PastedHtmlWriter::closeBlock()
{
    closeLook();
    if (containers_.back() == Container::Body && !blockEnd_.isEmpty()) {
        html_ += blockEnd_;
        blockEnd_.clear();
    }
}

void PastedHtmlWriter::writeText(QStringView text, Look look)
{
    if (look != open_) {
        closeLook();
        openLook(look);
    }
    appendEscaped(text, false);
}

void PastedHtmlWriter::writeBreak()
{
    element(QLatin1String("<br>"));
}

void PastedHtmlWriter::writePicture(const QString &source)
{
    element(QLatin1String("<img src=\""));
    appendEscaped(source, true);
    html_ += QLatin1String("\">");
}

void PastedHtmlWriter::writeTable(bool begin)
{
    closeLook();
    if (begin)
        element(QLatin1String("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"));
    else
        html_ += QLatin1String("</table>");
}

void PastedHtmlWriter::writeRow(bool begin)
{
    closeLook();
    if (begin)
        element(QLatin1String("<tr>"));
    else
        html_ += QLatin1String("</tr>");
}

void PastedHtmlWriter::writeCell(bool begin, bool header)
{
    closeLook();
    if (begin) {
        element(header ? QLatin1String("<th>") : QLatin1String("<td>"));
        containers_.push_back(Container::Other);
    } else {
        containers_.pop_back();
        html_ += header ? QLatin1String("</th>") : QLatin1String("</td>");
    }
}

void PastedHtmlWriter::writeList(bool begin, bool ordered)
{
    closeLook();
    if (begin)
        element(ordered ? QLatin1String("<ol>") : QLatin1String("<ul>"));
    else
        html_ += ordered ? QLatin1String("</ol>") : QLatin1String("</ul>");
}

void PastedHtmlWriter::writeItem(bool begin)
{
    closeLook();
    if (begin) {
        element(QLatin1String("<li>"));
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
    open_ = Look();
}

void PastedHtmlWriter::appendEscaped(QStringView text, bool attribute)
{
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
