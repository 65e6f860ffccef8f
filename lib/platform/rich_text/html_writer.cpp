#include "html_writer.hpp"

#include <QTextDocument>
#include <utility>

namespace platform {

namespace {

// A tag of Qt's with `property` taken out of its style; whether it was there.
bool takeOut(QString &tag, QLatin1String property)
{
    const qsizetype at = tag.indexOf(property);
    if (at < 0)
        return false;
    tag.remove(at, property.size());
    return true;
}

}  // namespace

QString HtmlWriter::write(const QTextDocument &document)
{
    const QString qtHtml = document.toHtml();
    const QStringView html(qtHtml);
    QString written;
    written.reserve(html.size());
    // What ends the <sup> or <sub> begun in the span that is open (Qt's spans never nest).
    QLatin1String spanEnd;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype begin = html.indexOf(u'<', at);
        const qsizetype end = begin < 0 ? -1 : html.indexOf(u'>', begin);
        if (end < 0) {
            written += html.sliced(at);
            break;
        }
        written += html.sliced(at, begin - at);
        QString tag = html.sliced(begin, end + 1 - begin).toString();
        at = end + 1;
        if (tag.startsWith(QLatin1String("<span "))) {
            if (takeOut(tag, QLatin1String(" vertical-align:super;"))) {
                tag += QLatin1String("<sup>");
                spanEnd = QLatin1String("</sup>");
            } else if (takeOut(tag, QLatin1String(" vertical-align:sub;"))) {
                tag += QLatin1String("<sub>");
                spanEnd = QLatin1String("</sub>");
            }
        } else if (tag == QLatin1String("</span>")) {
            tag.prepend(std::exchange(spanEnd, QLatin1String()));
        } else if (tag.startsWith(QLatin1String("<ul ")) || tag.startsWith(QLatin1String("<ol "))) {
            takeOut(tag, QLatin1String(" margin-left: 0px;"));
        }
        written += tag;
    }
    return written;
}

}  // namespace platform
