#include "rtf_writer.hpp"

#include "platform/foundation/file_path.hpp"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::text {

namespace {

int twips(qreal points)
{
    return int(std::lround(points * 20.0));
}

void appendNumber(QByteArray &out, int value)
{
    out += QByteArray::number(value);
}

// One control word with a numeric parameter: "\li567".
void appendControl(QByteArray &out, const char *word, int value)
{
    out += word;
    appendNumber(out, value);
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes RTF's \uN? for one UTF-16 unit at `out`; returns the end. N is a signed 16-bit number;
// "?" is what a reader without Unicode shows.
char *writeUnicodeEscape(char *out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    int value = unit >= 0x8000 ? int(unit) - 0x10000 : int(unit);
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[6];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    *out++ = '?';
    return out;
}

char *writeLiteral(char *out, const char *text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

// The characters of a run as RTF text (see the header for the rules). Written straight into the
// array's buffer: exports are large, and a call per character would dominate.
void appendEscaped(QByteArray &out, QStringView text)
{
    constexpr qsizetype kMostPerUnit = 9;  // "\u-10179?"
    const qsizetype start = out.size();
    // Room for the worst case, taken by appending (QByteArray::resize costs as much as the whole
    // array for every call that grows it), and given back below.
    out.append(text.size() * kMostPerUnit, '\0');
    char *write = out.data() + start;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit < 0x7F) {
            if (unit == u'\\' || unit == u'{' || unit == u'}')
                *write++ = '\\';
            *write++ = char(unit);
            continue;
        }
        switch (unit) {
        case u'\t':
            write = writeLiteral(write, "\\tab ");
            continue;
        case 0x2028:
            write = writeLiteral(write, "\\line ");
            continue;
        case 0x00A0:
            write = writeLiteral(write, "\\~");
            continue;
        case 0xFFFC:
        case 0x2029:
        case 0x7F:
            continue;
        default:
            break;
        }
        if (unit < 0x20)
            continue;
        if (isHighSurrogate(unit)) {
            if (i + 1 < size && isLowSurrogate(text[i + 1].unicode())) {
                write = writeUnicodeEscape(write, unit);
                write = writeUnicodeEscape(write, text[i + 1].unicode());
                ++i;
            }
            continue;
        }
        if (isLowSurrogate(unit))
            continue;
        write = writeUnicodeEscape(write, unit);
    }
    out.truncate(write - out.constData());
}

// Writes the body while collecting the fonts and colours it uses; the header is made last.
class RtfBuilder {
public:
    explicit RtfBuilder(const QTextDocument &document)
        : document_(&document), default_font_(document.defaultFont()), points_per_pixel_(pointsPerPixel(document)),
          indent_width_(document.indentWidth())
    {
        fontIndex(default_font_.family());
    }

    explicit RtfBuilder(const RtfText &text)
        : default_font_(text.default_font), points_per_pixel_(text.points_per_pixel), indent_width_(text.indent_width)
    {
        fontIndex(default_font_.family());
    }

    QByteArray build(const RtfOptions &options)
    {
        raw_text_ = document_->toRawText();
        QByteArray body;
        body.reserve(document_->characterCount() * 2 + 1024);
        bool first = true;
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            if (!first)
                body += "\\par\n";
            first = false;
            appendBlock(body, block);
        }
        return wrapped(body, options);
    }

    QByteArray build(const RtfText &text, const RtfOptions &options)
    {
        qsizetype characters = 0;
        for (const RtfParagraph &paragraph : text.paragraphs) {
            for (const RtfRun &run : paragraph.runs)
                characters += run.view().size();
        }
        QByteArray body;
        body.reserve(characters * 2 + 1024);
        bool first = true;
        for (const RtfParagraph &paragraph : text.paragraphs) {
            if (!first)
                body += "\\par\n";
            first = false;
            appendParagraph(body, paragraph);
        }
        return wrapped(body, options);
    }

private:
    QByteArray wrapped(const QByteArray &body, const RtfOptions &options) const
    {
        QByteArray out = header(options);
        out += body;
        out += "}\n";
        return out;
    }

    // A paragraph given as runs: runs of equal formats that follow each other are written as one,
    // as they are one fragment in a QTextDocument.
    void appendParagraph(QByteArray &out, const RtfParagraph &paragraph)
    {
        out += cachedParagraphHeader(paragraph.format, marksOf(paragraph));
        for (std::size_t i = 0; i < paragraph.runs.size();) {
            const QTextCharFormat &format = paragraph.runs[i].format;
            std::size_t end = i + 1;
            while (end < paragraph.runs.size() && sameFormat(paragraph.runs[end].format, format))
                ++end;
            QString joined;
            QStringView text = paragraph.runs[i].view();
            if (end > i + 1) {
                for (std::size_t j = i; j < end; ++j)
                    joined += paragraph.runs[j].view();
                text = joined;
            }
            if (!text.isEmpty())
                appendRun(out, cachedPrefix(format), text);
            i = end;
        }
        if (paragraph.format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            out += "\\page ";
    }

    // The format of a paragraph's mark: its last run's, as in an editor typing on at its end; an
    // empty paragraph's own (which makes the height of its line).
    static const QTextCharFormat &marksOf(const RtfParagraph &paragraph)
    {
        for (auto run = paragraph.runs.rbegin(); run != paragraph.runs.rend(); ++run)
            if (!run->view().isEmpty())
                return run->format;
        return paragraph.marks;
    }

    // Formats that differ mostly differ in how many properties they have, which is quick to see;
    // comparing the properties themselves is not.
    static bool sameFormat(const QTextFormat &a, const QTextFormat &b)
    {
        return a.propertyCount() == b.propertyCount() && a == b;
    }

    // Styled text uses a handful of formats, mostly the very same objects (which compare at once;
    // equal formats that are separate objects compare property by property).
    const QByteArray &cachedParagraphHeader(const QTextBlockFormat &format, const QTextCharFormat &marks)
    {
        for (auto &[known_format, known_marks, header] : text_paragraph_headers_) {
            if (sameFormat(known_format, format) && sameFormat(known_marks, marks)) {
                known_format = format;  // the very object next time, which compares at once
                known_marks = marks;
                return header;
            }
        }
        text_paragraph_headers_.push_back({format, marks, paragraphHeader(format, marks)});
        return std::get<2>(text_paragraph_headers_.back());
    }

    const QByteArray &cachedPrefix(const QTextCharFormat &format)
    {
        for (auto &[known, prefix] : text_prefixes_) {
            if (sameFormat(known, format)) {
                known = format;  // an equal format made elsewhere: the very object next time
                return prefix;
            }
        }
        text_prefixes_.push_back({format, runPrefix(format)});
        return text_prefixes_.back().second;
    }

    static qreal pointsPerPixel(const QTextDocument &document)
    {
        // Lengths in a text document are pixels of the device it is laid out for. Only a layout the
        // document has already is asked: documentLayout() would make one and lay out the whole
        // document, for nothing but the screen's resolution in the end.
        qreal dpi = 0;
        const auto *layout = document.findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly);
        if (layout && layout->paintDevice())
            dpi = layout->paintDevice()->logicalDpiX();
        else if (const QScreen *screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchX();
        return dpi > 0 ? 72.0 / dpi : 72.0 / 96.0;
    }

    int fontIndex(const QString &family)
    {
        const auto found = font_index_.constFind(family);
        if (found != font_index_.constEnd())
            return found.value();
        const int index = int(fonts_.size());
        fonts_.append(family);
        font_index_.insert(family, index);
        return index;
    }

    int colorIndex(const QColor &color)
    {
        const QRgb rgb = color.rgb();
        const auto found = color_index_.constFind(rgb);
        if (found != color_index_.constEnd())
            return found.value();
        colors_.append(rgb);
        const int index = int(colors_.size());  // entry 0 is the automatic colour
        color_index_.insert(rgb, index);
        return index;
    }

    qreal fontPoints(const QFont &font) const
    {
        if (font.pointSizeF() > 0)
            return font.pointSizeF();
        if (font.pixelSize() > 0)
            return font.pixelSize() * points_per_pixel_;
        return 12.0;
    }

    QByteArray header(const RtfOptions &options) const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i) {
            out += "{\\f";
            appendNumber(out, i);
            out += "\\fnil\\fcharset0 ";
            appendEscaped(out, fonts_.at(i));
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QRgb rgb : colors_) {
            appendControl(out, "\\red", qRed(rgb));
            appendControl(out, "\\green", qGreen(rgb));
            appendControl(out, "\\blue", qBlue(rgb));
            out += ';';
        }
        out += "}\n";
        if (options.page_layout) {
            const QPageLayout &layout = *options.page_layout;
            // Millimetres, not points: Qt rounds a page's size in points to whole points.
            const QRectF page_mm = layout.fullRect(QPageLayout::Millimeter);
            const QSizeF page(page_mm.width() * 72.0 / 25.4, page_mm.height() * 72.0 / 25.4);
            const QMarginsF margins = layout.marginsPoints();
            appendControl(out, "\\paperw", twips(page.width()));
            appendControl(out, "\\paperh", twips(page.height()));
            appendControl(out, "\\margl", twips(margins.left()));
            appendControl(out, "\\margr", twips(margins.right()));
            appendControl(out, "\\margt", twips(margins.top()));
            appendControl(out, "\\margb", twips(margins.bottom()));
            if (layout.orientation() == QPageLayout::Landscape)
                out += "\\landscape";
            out += '\n';
        }
        return out;
    }

    // \pard and the paragraph's properties, then the characters of its mark, then the runs. The
    // mark has the format of the block's last fragment; an empty block's is the block's own, which
    // makes the height of its line. (A block's own format is the one text took where the block
    // began, typically the format of the paragraph before it: never a reason for its runs.)
    void appendBlock(QByteArray &out, const QTextBlock &block)
    {
        QTextBlock::iterator last = block.end();
        const bool empty = last == block.begin();
        if (!empty)
            --last;
        const int marks_index = empty ? block.charFormatIndex() : last.fragment().charFormatIndex();
        const qint64 key = (qint64(block.blockFormatIndex()) << 32) | quint32(marks_index);
        auto header = paragraph_headers_.find(key);
        if (header == paragraph_headers_.end())
            header = paragraph_headers_.insert(
                key, paragraphHeader(block.blockFormat(), empty ? block.charFormat() : last.fragment().charFormat()));
        out += header.value();

        const QList<QTextLayout::FormatRange> overlays =
            block.layout() ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
        const int block_position = block.position();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int position = fragment.position();
            const QStringView text = QStringView(raw_text_).mid(position, fragment.length());
            if (overlays.isEmpty()) {
                appendRun(out, cachedPrefix(fragment.charFormatIndex(), fragment), text);
                continue;
            }
            appendOverlaidFragment(out, fragment, text, position - block_position, overlays);
        }
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            out += "\\page ";
    }

    QByteArray paragraphHeader(const QTextBlockFormat &format, const QTextCharFormat &marks)
    {
        QByteArray out = "\\pard";
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";
        const Qt::Alignment alignment = format.alignment();
        if (alignment & Qt::AlignJustify)
            out += "\\qj";
        else if (alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
            out += "\\qr";
        const qreal left = format.leftMargin() + format.indent() * indent_width_;
        if (left != 0)
            appendControl(out, "\\li", twips(left * points_per_pixel_));
        if (format.rightMargin() != 0)
            appendControl(out, "\\ri", twips(format.rightMargin() * points_per_pixel_));
        if (format.textIndent() != 0)
            appendControl(out, "\\fi", twips(format.textIndent() * points_per_pixel_));
        if (format.topMargin() != 0)
            appendControl(out, "\\sb", twips(format.topMargin() * points_per_pixel_));
        if (format.bottomMargin() != 0)
            appendControl(out, "\\sa", twips(format.bottomMargin() * points_per_pixel_));
        appendLineSpacing(out, format, marks);
        out += runPrefix(marks);
        out += ' ';
        return out;
    }

    void appendLineSpacing(QByteArray &out, const QTextBlockFormat &format, const QTextCharFormat &marks)
    {
        const qreal height = format.lineHeight();
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (height > 0 && height != 100) {
                appendControl(out, "\\sl", int(std::lround(240.0 * height / 100.0)));
                out += "\\slmult1";
            }
            break;
        case QTextBlockFormat::FixedHeight:
            appendControl(out, "\\sl", -twips(height * points_per_pixel_));
            out += "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            appendControl(out, "\\sl", twips(height * points_per_pixel_));
            out += "\\slmult0";
            break;
        case QTextBlockFormat::LineDistanceHeight: {
            // RTF has no added leading: the nearest is an at-least height of the usual line plus it.
            const qreal size = fontPoints(marks.font().resolve(default_font_));
            appendControl(out, "\\sl", twips(size * 1.2 + height * points_per_pixel_));
            out += "\\slmult0";
            break;
        }
        default:
            break;
        }
    }

    // A fragment under a highlighter's formats: one run per stretch with the same formats.
    void appendOverlaidFragment(QByteArray &out, const QTextFragment &fragment, QStringView text, int offset,
                                const QList<QTextLayout::FormatRange> &overlays)
    {
        const int end = offset + int(text.size());
        std::vector<int> cuts{offset, end};
        for (const QTextLayout::FormatRange &range : overlays) {
            for (const int cut : {range.start, range.start + range.length}) {
                if (cut > offset && cut < end)
                    cuts.push_back(cut);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const int from = cuts[i];
            const int to = cuts[i + 1];
            QTextCharFormat format = fragment.charFormat();
            bool overlaid = false;
            for (const QTextLayout::FormatRange &range : overlays) {
                if (range.start <= from && range.start + range.length >= to && range.length > 0) {
                    format.merge(range.format);
                    overlaid = true;
                }
            }
            const QByteArray prefix = overlaid ? runPrefix(format) : cachedPrefix(fragment.charFormatIndex(), fragment);
            appendRun(out, prefix, text.mid(from - offset, to - from));
        }
    }

    static void appendRun(QByteArray &out, const QByteArray &prefix, QStringView text)
    {
        out += '{';
        out += prefix;
        out += ' ';
        appendEscaped(out, text);
        out += '}';
    }

    const QByteArray &cachedPrefix(int format_index, const QTextFragment &fragment)
    {
        auto found = prefixes_.find(format_index);
        if (found == prefixes_.end())
            found = prefixes_.insert(format_index, runPrefix(fragment.charFormat()));
        return found.value();
    }

    // The character properties of a run, each stated from the reader's defaults on, so that
    // nothing in effect before (the paragraph's mark, the run before) carries over:
    // "\plain\f1\fs24\b\cf2".
    QByteArray runPrefix(const QTextCharFormat &format)
    {
        const QFont font = format.font().resolve(default_font_);
        const qreal size = fontPoints(font);
        QByteArray out = "\\plain";
        appendControl(out, "\\f", fontIndex(font.family().isEmpty() ? default_font_.family() : font.family()));
        appendControl(out, "\\fs", int(std::lround(size * 2)));
        if (font.bold())
            out += "\\b";
        if (font.italic())
            out += "\\i";
        QTextCharFormat::UnderlineStyle underline = format.underlineStyle();
        if (!format.hasProperty(QTextFormat::TextUnderlineStyle) && font.underline())
            underline = QTextCharFormat::SingleUnderline;
        switch (underline) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DashUnderline:
            out += "\\uldash";
            break;
        case QTextCharFormat::DotLine:
            out += "\\uld";
            break;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline:
            out += "\\ulwave";
            break;
        default:
            out += "\\ul";
            break;
        }
        if (font.strikeOut())
            out += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            appendControl(out, "\\cf", colorIndex(format.foreground().color()));
        qreal spacing = 0;
        if (font.letterSpacingType() == QFont::AbsoluteSpacing)
            spacing = font.letterSpacing() * points_per_pixel_;
        else if (font.letterSpacing() > 0)
            spacing = (font.letterSpacing() - 100.0) / 100.0 * size;
        if (const int amount = twips(spacing); amount != 0)
            appendControl(out, "\\expndtw", amount);
        return out;
    }

    const QTextDocument *document_ = nullptr;
    QString raw_text_;  // the document's characters, read once
    const QFont default_font_;
    const qreal points_per_pixel_;
    const qreal indent_width_;
    std::vector<std::tuple<QTextBlockFormat, QTextCharFormat, QByteArray>> text_paragraph_headers_;
    std::vector<std::pair<QTextCharFormat, QByteArray>> text_prefixes_;
    QStringList fonts_;
    QHash<QString, int> font_index_;
    QList<QRgb> colors_;
    QHash<QRgb, int> color_index_;
    QHash<int, QByteArray> prefixes_;
    QHash<qint64, QByteArray> paragraph_headers_;
};

}  // namespace

QByteArray rtfFromDocument(const QTextDocument &document, const RtfOptions &options)
{
    return RtfBuilder(document).build(options);
}

QByteArray rtfFromText(const RtfText &text, const RtfOptions &options)
{
    return RtfBuilder(text).build(text, options);
}

namespace {

bool writeFile(const QByteArray &data, const QString &path, QString *error)
{
    QSaveFile file(path);
    const auto fail = [&file, error]() {
        if (error)
            *error = file.errorString();
        return false;
    };
    // Unbuffered: a buffered write that fails only when the file is committed (a full disk) is
    // not noticed by QSaveFile, which would put an empty file in place and report no error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (!platform::writeWhole(file, data)) {
        const bool failed = fail();
        file.cancelWriting();
        return failed;
    }
    if (!file.commit())
        return fail();
    return true;
}

}  // namespace

bool writeRtfFile(const QTextDocument &document, const QString &path, QString *error, const RtfOptions &options)
{
    return writeFile(rtfFromDocument(document, options), path, error);
}

bool writeRtfFile(const RtfText &text, const QString &path, QString *error, const RtfOptions &options)
{
    return writeFile(rtfFromText(text, options), path, error);
}

}  // namespace platform::text
