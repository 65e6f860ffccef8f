// The paste path on any bytes as HTML: read by the parser, written anew (PastedHtml), imported by
// Qt into a sealed document, laid out at a page's width, and copied out again in every kind a text
// view offers; the plain text of the same reading too.
//
// Faults: a crash, a sanitizer report; written HTML with another element than those written, an
// element not closed, nested deeper than the bounds allow, more elements than are written, or a
// picture named by anything but a data: URL; an import whose tables nest deeper than the bound or
// whose text is more than twice as long as was counted; a plain text of another length than was counted; any
// input that takes more than KESTRO_FUZZ_BUDGET_MS milliseconds of the processor's time and a
// second more for every kBytesPerSecond of it (when set; `make fuzz` sets it). The processor's time,
// not the wall's: the harnesses run side by side.

#include "fuzz_support.hpp"

#include "platform/rich_text/pasted_html.hpp"
#include "platform/rich_text/sealed_mime_data.hpp"
#include "platform/rich_text/sealed_text_document.hpp"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using platform::PastedHtml;

// The deepest the written elements may nest: a table's table, row and cell at each depth, a
// list and its item at each, a paragraph, and bold, italic, underline and one of superscript and
// subscript (never the one in the other).
constexpr int kDeepest = 3 * PastedHtml::kMaxTableDepth + 2 * PastedHtml::kMaxListDepth + 1 + 4;
constexpr qsizetype kLongest = 1 << 19;
constexpr qint64 kBytesPerSecond = 64 << 10;

void checkWritten(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-z0-9]+)((?: [^>]*)?)>"));
    static const QStringList known = {"p",   "h1",  "h2",    "h3", "h4", "h5", "h6", "b",  "i", "u",
                                      "sup", "sub", "table", "tr", "td", "th", "ul", "ol", "li"};
    QStringList open;
    qsizetype elements = 0;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : tag.globalMatch(html)) {
        if (html.indexOf(u'<', at) != match.capturedStart())
            fuzz::fault("a \"<\" that starts no element of ours", html.mid(at, 200));
        at = match.capturedEnd();
        const QString name = match.captured(2);
        if (name == u"br" || name == u"img") {
            ++elements;
            // The scheme is the same in any case, as the document reads it.
            if (name == u"img" && !match.captured(3).startsWith(QStringLiteral(" src=\"data:"), Qt::CaseInsensitive))
                fuzz::fault("a picture named otherwise than by a data: URL", match.captured(0).left(200));
            continue;
        }
        if (!known.contains(name))
            fuzz::fault("an element that is not written", name);
        if (match.captured(1).isEmpty()) {
            ++elements;
            open << name;
            if (open.size() > kDeepest)
                fuzz::fault("elements nested deeper than the bounds allow", open.join(u' '));
        } else if (open.isEmpty() || open.takeLast() != name) {
            fuzz::fault("an element closed that is not the innermost open", name);
        }
    }
    if (html.indexOf(u'<', at) >= 0)
        fuzz::fault("a \"<\" that starts no element of ours", html.mid(at, 200));
    if (!open.isEmpty())
        fuzz::fault("elements left open", open.join(u' '));
    if (elements > PastedHtml::kMaxElements)
        fuzz::fault("more elements than are written", QString::number(elements));
}

// Imported as the preview imports it, laid out, and copied out in every kind.
void importAndCopy(const PastedHtml::Rewritten &written, int tablesAround)
{
    platform::SealedTextDocument document;
    document.setImageBox(QSize(500, 700));
    QTextCursor(&document).insertFragment(QTextDocumentFragment::fromHtml(written.content, &document));
    if (PastedHtml::tableDepth(document) > std::max(0, PastedHtml::kMaxTableDepth - tablesAround))
        fuzz::fault("tables nested deeper than the bound", written.content.left(400));
    // The count is Qt's for paragraphs, lines and tables; Qt may add a paragraph break where a
    // list or table meets a line break, never more than one for a character counted.
    if (document.toPlainText().size() > 2 * written.length + 2)
        fuzz::fault("an import longer than its count allows",
                    QStringLiteral("%1 > 2 * %2 + 2").arg(document.toPlainText().size()).arg(written.length));
    document.setTextWidth(560);
    document.documentLayout()->documentSize();
    const platform::SealedMimeData copied(platform::SealedTextDocument::copyOf(document));
    for (const QString &kind : copied.formats())
        copied.data(kind);
}

// The processor time this thread has taken, in milliseconds.
qint64 threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The processor time `bytes` of HTML may take, in milliseconds; none when no budget is set. It grows
// with the input, as the parser's own bound does, by a second for every kBytesPerSecond: a whole
// documentation page is parsed, written, imported, laid out and copied out in every kind, under
// the sanitizers, and takes longer than a fuzzed input of a few kilobytes may.
qint64 budget(std::size_t bytes)
{
    static const qint64 base = qEnvironmentVariableIntValue("KESTRO_FUZZ_BUDGET_MS");
    return base > 0 ? base + qint64(bytes) * 1000 / kBytesPerSecond : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const qint64 started = threadMilliseconds();
    // The first byte says how many tables stand around the place the HTML goes.
    const int tablesAround = size > 0 ? bytes[0] % (PastedHtml::kMaxTableDepth + 2) : 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const PastedHtml pasted(html);
    if (pasted.isReadable()) {
        const PastedHtml::Rewritten written = pasted.html(kLongest, tablesAround);
        if (written.outcome == PastedHtml::Outcome::Written) {
            checkWritten(written.content);
            importAndCopy(written, tablesAround);
        }
        const PastedHtml::Rewritten text = pasted.text(kLongest);
        if (text.outcome == PastedHtml::Outcome::Written && text.content.size() != text.length)
            fuzz::fault("a plain text of another length than counted",
                        QStringLiteral("%1 != %2").arg(text.content.size()).arg(text.length));
    }
    const qint64 taken = threadMilliseconds() - started;
    if (budget(size) > 0 && taken > budget(size))
        fuzz::fault("an input that took longer than its budget",
                    QStringLiteral("%1 ms of %2 ms for %3 bytes").arg(taken).arg(budget(size)).arg(size));
    return 0;
}
