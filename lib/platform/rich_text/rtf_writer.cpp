#include "rtf_writer.hpp"

#include "rtf_lists.hpp"
#include "rtf_pictures.hpp"
#include "rtf_syntax.hpp"
#include "rtf_tables.hpp"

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
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::text {

namespace {

using rtf::appendControl;
using rtf::appendEscaped;
using rtf::twips;

void appendNumber(QByteArray &out, int value)
{
    out += QByteArray::number(value);
}

// Writes the body while collecting the fonts and colours it uses; the header is made last.
class RtfBuilder {
public:
    explicit RtfBuilder(const QTextDocument &document)
        : document_(&document), layout_(existingLayout(document)), default_font_(document.defaultFont()),
          points_per_pixel_(pointsPerPixel(layout_)), indent_width_(document.indentWidth()),
          screen_points_(pointsPerScreenPixel()), pictures_(std::in_place, document, pointsPerScreenPixel())
    {
        fontIndex(default_font_.family());
    }

    explicit RtfBuilder(const RtfText &text)
        : default_font_(text.default_font), points_per_pixel_(text.points_per_pixel), indent_width_(text.indent_width),
          screen_points_(text.points_per_pixel)
    {
        fontIndex(default_font_.family());
    }

    QByteArray build(const RtfOptions &options)
    {
        raw_text_ = document_->toRawText();
        QByteArray body;
        body.reserve(document_->characterCount() * 2 + 1024);
        bool open = false;
        appendFlow(body, document_->rootFrame()->begin(), 0, textWidth(options), open);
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
    // A paragraph's properties and the characters of its mark as written after \pard, and the
    // spaces before and after it in twips.
    struct ParagraphHeader {
        QByteArray text;
        const QTextList *list = nullptr;  // of a list's item
        int before = 0;
        int after = 0;
    };

    QByteArray wrapped(const QByteArray &body, const RtfOptions &options) const
    {
        QByteArray out = header(options);
        out += body;
        out += "}\n";
        return out;
    }

    // The paragraphs and tables of a frame or a cell from `it` on, `depth` tables deep, in
    // `available` twips. Every paragraph is ended (\par) once another follows; `open` says whether
    // the last one written is left for the caller to end. An empty paragraph just before or after
    // a table is not written: Qt lays it out beside the table, where it takes no room.
    void appendFlow(QByteArray &out, QTextFrame::iterator it, int depth, int available, bool &open)
    {
        bool after_table = false;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
                    if (open)
                        out += "\\par\n";
                    open = false;
                    appendTable(out, *table, depth + 1, available);
                    after_table = true;
                } else {
                    // A frame that is no table holds paragraphs like those around it.
                    appendFlow(out, frame->begin(), depth, available, open);
                    after_table = false;
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            if (!block.isValid())
                continue;
            // (Between two tables it stays: without it, readers take the two for one.)
            const bool before_table = beforeTable(it);
            const bool beside_table = block.length() == 1 && after_table != before_table;
            after_table = false;
            if (beside_table)
                continue;
            if (open)
                out += "\\par\n";
            appendBlock(out, block, depth, before_table);
            open = true;
        }
    }

    static bool beforeTable(QTextFrame::iterator it)
    {
        ++it;
        return !it.atEnd() && qobject_cast<const QTextTable *>(it.currentFrame());
    }

    // A table `depth` tables deep (1: in the text). The rows of a table in the text are defined
    // before their cells; those of a nested one after them, as RTF has it.
    void appendTable(QByteArray &out, const QTextTable &table, int depth, int available)
    {
        const std::vector<int> widths = rtf::columnWidths(table, layout_, available, lengths());
        const rtf::TableRows rows(table, widths, lengths(),
                                  [this](const QColor &colour) { return colorIndex(colour); });
        const char *const cell_end = depth == 1 ? "\\cell\n" : "\\nestcell\n";
        for (int row = 0; row < table.rows(); ++row) {
            const QByteArray definition = rows.definition(row);
            if (depth == 1) {
                out += definition;
                out += '\n';
            }
            for (const rtf::TableRows::RowCell &entry : rtf::TableRows::cellsOf(table, row)) {
                bool open = false;
                previous_after_ = 0;
                // A cell covered from a row above is an empty one, merged into that row's.
                if (!entry.covered)
                    appendFlow(out, entry.cell.begin(), depth, rows.innerWidth(entry.column, entry.span), open);
                if (!open) {
                    out += "\\pard";
                    appendTableMarks(out, depth);
                    out += ' ';
                }
                out += cell_end;
            }
            if (depth == 1) {
                out += "\\row\n";
            } else {
                out += "{\\*\\nesttableprops";
                out += definition;
                out += "\\nestrow}{\\nonesttables\\par}\n";
            }
        }
        previous_after_ = 0;
    }

    static void appendTableMarks(QByteArray &out, int depth)
    {
        if (depth > 0)
            out += "\\intbl";
        if (depth > 1)
            appendControl(out, "\\itap", depth);
    }

    rtf::Lengths lengths() const { return {points_per_pixel_, screen_points_}; }

    // The width of the page's text in twips: the page layout's when given, else the document's.
    int textWidth(const RtfOptions &options) const
    {
        qreal points = 0;
        if (options.page_layout)
            points = options.page_layout->paintRectPoints().width();
        else if (document_->textWidth() > 0)
            points = (document_->textWidth() - 2 * document_->documentMargin()) * points_per_pixel_;
        constexpr qreal kLetterText = 6.5 * 72;
        constexpr int kLeast = 720;
        constexpr int kMost = 22 * 1440;
        return std::clamp(twips(points > 0 ? points : kLetterText), kLeast, kMost);
    }

    // A paragraph given as runs: runs of equal formats that follow each other are written as one,
    // as they are one fragment in a QTextDocument.
    void appendParagraph(QByteArray &out, const RtfParagraph &paragraph)
    {
        appendParagraphStart(out, cachedParagraphHeader(paragraph.format, marksOf(paragraph)), 0);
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
    const ParagraphHeader &cachedParagraphHeader(const QTextBlockFormat &format, const QTextCharFormat &marks)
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

    // \pard, the marks of a paragraph `depth` tables deep, the space before it and its header.
    // Qt lays out the space between two paragraphs as the larger of the one's space after and the
    // other's space before, where readers add them up: the space before is what the larger adds.
    void appendParagraphStart(QByteArray &out, const ParagraphHeader &header, int depth)
    {
        out += "\\pard";
        appendTableMarks(out, depth);
        int before = header.before;
        if (previous_after_ > 0 && before > 0)
            before = std::max(0, before - previous_after_);
        if (before != 0)
            appendControl(out, "\\sb", before);
        previous_after_ = header.after;
        out += header.text;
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

    // Only a layout the document has already is asked: documentLayout() would make one and lay
    // out the whole document, for nothing but the screen's resolution in the end.
    static const QAbstractTextDocumentLayout *existingLayout(const QTextDocument &document)
    {
        return document.findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly);
    }

    // Lengths in a text document are pixels of the device it is laid out for.
    static qreal pointsPerPixel(const QAbstractTextDocumentLayout *layout)
    {
        qreal dpi = 0;
        if (layout && layout->paintDevice())
            dpi = layout->paintDevice()->logicalDpiX();
        else if (const QScreen *screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInchX();
        return dpi > 0 ? 72.0 / dpi : 72.0 / 96.0;
    }

    // Indents, the spaces above and below paragraphs, pictures and tables' borders, padding and
    // fixed widths Qt counts in pixels of the screen, which a layout scales to its device: in
    // points they are the screen's, whatever the device. (Qt takes the screen's resolution
    // rounded, 96 dots per inch when told to, and 100 without a screen.)
    static qreal pointsPerScreenPixel()
    {
        qreal dpi = 100;
        if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
            dpi = 96;
        else if (const QScreen *screen = QGuiApplication::primaryScreen())
            dpi = qRound(screen->logicalDotsPerInchY());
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

    // The font a format's letters are shown in: its own, resolved against the document's default
    // font. A heading's size, and that of big and small text, is a step from the default font's
    // (QTextFormat::FontSizeAdjustment), which Qt scales by these factors for the steps -2 to 4.
    QFont shownFont(const QTextCharFormat &format) const
    {
        QFont font = format.font().resolve(default_font_);
        if (!format.hasProperty(QTextFormat::FontSizeAdjustment) || format.hasProperty(QTextFormat::FontPointSize) ||
            format.hasProperty(QTextFormat::FontPixelSize))
            return font;
        static constexpr qreal kFactors[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
        const qreal factor = kFactors[std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6)];
        if (default_font_.pointSizeF() > 0)
            font.setPointSizeF(default_font_.pointSizeF() * factor);
        else if (default_font_.pixelSize() > 0)
            font.setPixelSize(qRound(default_font_.pixelSize() * factor));
        return font;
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
        lists_.appendTables(out);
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

    // \pard, the marks of a paragraph in a table and the paragraph's properties, then the
    // characters of its mark, a list item's marker, then the runs. The mark has the format of the
    // block's last fragment; an empty block's is the block's own, which makes the height of its
    // line. (A block's own format is the one text took where the block began, typically the format
    // of the paragraph before it: never a reason for its runs.)
    void appendBlock(QByteArray &out, const QTextBlock &block, int depth, bool before_table)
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
                key, paragraphHeader(block.blockFormat(), empty ? block.charFormat() : last.fragment().charFormat(),
                                     block.textList()));
        appendParagraphStart(out, header.value(), depth);
        // Qt sets a table right below the paragraph before it, without that one's space after.
        if (before_table && header.value().after != 0)
            out += "\\sa0 ";
        if (const QTextList *list = header.value().list) {
            out += "{\\listtext ";
            appendEscaped(out, lists_.nextMarker(*list));
            out += "\\tab}";
        }

        const QList<QTextLayout::FormatRange> overlays =
            block.layout() ? block.layout()->formats() : QList<QTextLayout::FormatRange>();
        const int block_position = block.position();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int position = fragment.position();
            const QStringView text = QStringView(raw_text_).mid(position, fragment.length());
            const Prefix &prefix = cachedPrefix(fragment.charFormatIndex(), fragment);
            if (prefix.picture) {
                appendPictures(out, prefix.text, fragment.charFormat().toImageFormat(), text);
                continue;
            }
            if (overlays.isEmpty()) {
                appendRun(out, prefix.text, text);
                continue;
            }
            appendOverlaidFragment(out, fragment, text, position - block_position, overlays);
        }
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            out += "\\page ";
    }

    // A fragment in a picture's format: each object replacement character is the picture, any
    // other character text.
    void appendPictures(QByteArray &out, const QByteArray &prefix, const QTextImageFormat &format, QStringView text)
    {
        out += '{';
        out += prefix;
        out += ' ';
        qsizetype from = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != QChar::ObjectReplacementCharacter)
                continue;
            appendEscaped(out, text.sliced(from, i - from));
            if (i < text.size())
                pictures_->append(out, format);
            from = i + 1;
        }
        out += '}';
    }

    // The paragraph's properties and the characters of its mark, without \pard and the space
    // before it. A list's item begins where the list's indent puts it, its marker standing before
    // it.
    ParagraphHeader paragraphHeader(const QTextBlockFormat &format, const QTextCharFormat &marks,
                                    const QTextList *list = nullptr)
    {
        QByteArray out;
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";
        const Qt::Alignment alignment = format.alignment();
        if (alignment & Qt::AlignJustify)
            out += "\\qj";
        else if (alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
            out += "\\qr";
        const int indents = format.indent() + (list ? list->format().indent() : 0);
        const qreal left = format.leftMargin() * points_per_pixel_ + indents * indent_width_ * screen_points_;
        int first_line = twips(format.textIndent() * points_per_pixel_);
        if (list) {
            // Qt draws the marker a space's width before the text.
            const int gap = std::max(1, twips(fontPoints(shownFont(marks)) * kSpaceWidth));
            out += lists_.itemControls(*list, twips(left), gap);
            first_line = -gap;
        }
        if (left != 0)
            appendControl(out, "\\li", twips(left));
        if (format.rightMargin() != 0)
            appendControl(out, "\\ri", twips(format.rightMargin() * points_per_pixel_));
        if (first_line != 0)
            appendControl(out, "\\fi", first_line);
        const int after = twips(format.bottomMargin() * screen_points_);
        if (after != 0)
            appendControl(out, "\\sa", after);
        appendLineSpacing(out, format, marks);
        out += runPrefix(marks);
        out += ' ';
        return {out, list, twips(format.topMargin() * screen_points_), after};
    }

    // About the width of a space, in ems, in the fonts a worksheet uses.
    static constexpr qreal kSpaceWidth = 0.3;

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
            const qreal size = fontPoints(shownFont(marks));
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
            const QByteArray prefix =
                overlaid ? runPrefix(format) : cachedPrefix(fragment.charFormatIndex(), fragment).text;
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

    // The prefix of a fragment's format, and whether it shows a picture.
    struct Prefix {
        QByteArray text;
        bool picture = false;
    };
    const Prefix &cachedPrefix(int format_index, const QTextFragment &fragment)
    {
        auto found = prefixes_.find(format_index);
        if (found == prefixes_.end()) {
            const QTextCharFormat format = fragment.charFormat();
            found = prefixes_.insert(format_index, {runPrefix(format), format.isImageFormat()});
        }
        return found.value();
    }

    // The character properties of a run, each stated from the reader's defaults on, so that
    // nothing in effect before (the paragraph's mark, the run before) carries over:
    // "\plain\f1\fs24\b\cf2".
    QByteArray runPrefix(const QTextCharFormat &format)
    {
        const QFont font = shownFont(format);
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
    const QAbstractTextDocumentLayout *layout_ = nullptr;  // the document's, when it has one
    QString raw_text_;                                     // the document's characters, read once
    const QFont default_font_;
    const qreal points_per_pixel_;
    const qreal indent_width_;
    // Points per pixel of the lengths Qt scales from the screen to the layout's device: indents,
    // the spaces above and below paragraphs, pictures, tables' borders and padding.
    const qreal screen_points_;
    std::optional<rtf::Pictures> pictures_;  // of a document
    rtf::Lists lists_;
    std::vector<std::tuple<QTextBlockFormat, QTextCharFormat, ParagraphHeader>> text_paragraph_headers_;
    std::vector<std::pair<QTextCharFormat, QByteArray>> text_prefixes_;
    QStringList fonts_;
    QHash<QString, int> font_index_;
    QList<QRgb> colors_;
    QHash<QRgb, int> color_index_;
    QHash<int, Prefix> prefixes_;
    QHash<qint64, ParagraphHeader> paragraph_headers_;
    int previous_after_ = 0;  // the space after the paragraph before, in twips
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
