#include "html_writer.hpp"

#include "sealed_text_document.hpp"
#include "stated_fonts.hpp"

#include <QTextDocument>
#include <memory>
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

// The declaration of `property` in the tag's style, with its value up to its ";"; empty when none.
QString declaration(const QString &tag, QLatin1String property)
{
    const qsizetype at = tag.indexOf(property);
    const qsizetype end = at < 0 ? -1 : tag.indexOf(u';', at);
    return end < 0 ? QString() : tag.sliced(at, end + 1 - at);
}

// A heading's start tag with a style ("<h2 style=...").
bool isHeading(const QString &tag)
{
    return tag.size() > 3 && tag.startsWith(QLatin1String("<h")) && tag.at(2) >= u'1' && tag.at(2) <= u'6' &&
           tag.at(3) == u' ' && tag.contains(QLatin1String("style=\""));
}

}  // namespace

QString HtmlWriter::write(const QTextDocument &document)
{
    const std::unique_ptr<SealedTextDocument> stated = SealedTextDocument::copyOf(document);
    stateFonts(*stated);
    const QString qtHtml = stated->toHtml();
    const QStringView html(qtHtml);
    QString written;
    written.reserve(html.size());
    // The text's font family, which Qt leaves out where a run has it: a heading's then.
    QString bodyFamily;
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
        } else if (tag.startsWith(QLatin1String("<body "))) {
            bodyFamily = declaration(tag, QLatin1String(" font-family:"));
        } else if (isHeading(tag) && !bodyFamily.isEmpty()) {
            tag.insert(tag.indexOf(QLatin1String("style=\"")) + 7, bodyFamily);
        }
        written += tag;
    }
    return written;
}

}  // namespace platform
