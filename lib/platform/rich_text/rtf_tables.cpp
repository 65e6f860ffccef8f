#include "rtf_tables.hpp"

#include "rtf_syntax.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::text::rtf {

namespace {

constexpr int kLeastWidth = 1;    // twips: a column always has a width
constexpr int kMostBorder = 255;  // twips: the widest border RTF has
constexpr int kMostPadding = 1440;

// Qt's border styles as RTF's. The 3D ones (groove, ridge, inset, outset), which Qt draws in two
// shades of the border's colour, are a plain line of it: at the widths a worksheet's tables have,
// that is what they look like, and RTF readers draw theirs as two lines.
const char *borderStyle(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
        return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_DotDash:
        return "\\brdrdashd";
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdashdd";
    default:
        return "\\brdrs";
    }
}

// The columns' widths as the layout has laid them out, in its pixels: from the left of each
// column's first cell's text to the next one's, the last one to the table's right edge. None
// when the layout does not show the table so (not laid out, a column that no cell begins in).
std::optional<std::vector<qreal>> laidOutWidths(const QTextTable &table, const QAbstractTextDocumentLayout &layout)
{
    const int columns = table.columns();
    const QRectF frame = layout.frameBoundingRect(const_cast<QTextTable *>(&table));
    if (!(frame.width() > 0) || !std::isfinite(frame.width()))
        return std::nullopt;
    std::vector<qreal> lefts(std::size_t(columns), qQNaN());
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < table.rows() && std::isnan(lefts[std::size_t(column)]); ++row) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() == row && cell.column() == column)
                lefts[std::size_t(column)] = layout.blockBoundingRect(cell.firstCursorPosition().block()).left();
        }
    }
    // The same distance lies between each column's left edge and its text.
    const qreal inset = lefts[0] - frame.left();
    std::vector<qreal> widths(static_cast<std::size_t>(columns));
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const qreal right = column + 1 < widths.size() ? lefts[column + 1] - inset : frame.right();
        widths[column] = right - (lefts[column] - inset);
        if (!(widths[column] > 0) || !std::isfinite(widths[column]))
            return std::nullopt;
    }
    return widths;
}

// The widths as the table's constraints give them, in points, of a table at most `available`
// points wide.
std::vector<qreal> constrainedWidths(const QTextTable &table, qreal available, const Lengths &lengths)
{
    const QTextTableFormat format = table.format();
    qreal total = available;
    const QTextLength width = format.width();
    if (width.type() == QTextLength::PercentageLength && std::isfinite(width.rawValue()))
        total *= std::clamp(width.rawValue(), 0.0, 100.0) / 100.0;
    else if (width.type() == QTextLength::FixedLength && width.rawValue() > 0)
        total = std::min(total, width.rawValue() * lengths.points_per_screen_pixel);
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    std::vector<qreal> widths(std::size_t(table.columns()), -1);
    qreal taken = 0;
    int shares = 0;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        const QTextLength constraint =
            column < std::size_t(constraints.size()) ? constraints[qsizetype(column)] : QTextLength();
        const qreal value = constraint.rawValue();
        if (constraint.type() == QTextLength::FixedLength && std::isfinite(value))
            widths[column] = std::max(0.0, value * lengths.points_per_screen_pixel);
        else if (constraint.type() == QTextLength::PercentageLength && std::isfinite(value))
            widths[column] = total * std::clamp(value, 0.0, 100.0) / 100.0;
        else
            ++shares;
        taken += std::max(0.0, widths[column]);
    }
    const qreal share = shares > 0 ? std::max(0.0, total - taken) / shares : 0;
    for (qreal &column : widths) {
        if (column < 0)
            column = share;
    }
    return widths;
}

// In twips, each at least the least width and scaled down to `available` in all.
std::vector<int> fitted(const std::vector<qreal> &points, int available)
{
    qreal sum = 0;
    for (const qreal width : points)
        sum += width * 20.0;
    const qreal scale = sum > available ? available / sum : 1.0;
    std::vector<int> widths;
    widths.reserve(points.size());
    for (const qreal width : points)
        widths.push_back(std::max(kLeastWidth, twips(width * scale)));
    return widths;
}

}  // namespace

std::vector<int> columnWidths(const QTextTable &table, const QAbstractTextDocumentLayout *layout, int available,
                              const Lengths &lengths)
{
    if (table.columns() <= 0)
        return {};
    available = std::max(available, table.columns() * kLeastWidth);
    if (layout) {
        if (std::optional<std::vector<qreal>> laid_out = laidOutWidths(table, *layout)) {
            for (qreal &width : *laid_out)
                width *= lengths.points_per_pixel;
            return fitted(*laid_out, available);
        }
    }
    return fitted(constrainedWidths(table, available / 20.0, lengths), available);
}

std::vector<TableRows::RowCell> TableRows::cellsOf(const QTextTable &table, int row)
{
    std::vector<RowCell> cells;
    for (int column = 0; column < table.columns();) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid()) {
            ++column;
            continue;
        }
        const int span = std::max(1, cell.column() + cell.columnSpan() - column);
        cells.push_back({cell, column, span, cell.row() < row});
        column += span;
    }
    return cells;
}

TableRows::TableRows(const QTextTable &table, const std::vector<int> &widths, const Lengths &lengths,
                     const ColourIndex &colours)
    : table_(table), colours_(colours)
{
    edges_.reserve(widths.size() + 1);
    edges_.push_back(0);
    for (const int width : widths)
        edges_.push_back(edges_.back() + width);

    const QTextTableFormat format = table.format();
    const int padding = std::clamp(twips(format.cellPadding() * lengths.points_per_screen_pixel), 0, kMostPadding);
    // Readers put the first cell's text, not its border, where the row begins.
    left_ = padding;
    row_ = "\\trowd";
    appendControl(row_, "\\trgaph", padding);
    appendControl(row_, "\\trleft", left_);
    if (format.alignment() & Qt::AlignHCenter)
        row_ += "\\trqc";
    else if (format.alignment() & (Qt::AlignRight | Qt::AlignTrailing))
        row_ += "\\trqr";
    for (const char *side : {"\\trpaddl", "\\trpaddr", "\\trpaddt", "\\trpaddb"})
        appendControl(row_, side, padding);
    row_ += "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
    inset_ = padding;

    if (format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None) {
        const int width = std::clamp(twips(format.border() * lengths.points_per_screen_pixel), 1, kMostBorder);
        border_ = borderStyle(format.borderStyle());
        appendControl(border_, "\\brdrw", width);
        if (format.borderBrush().style() != Qt::NoBrush)
            appendControl(border_, "\\brdrcf", colours_(format.borderBrush().color()));
        inset_ += width;
    }
}

QByteArray TableRows::definition(int row) const
{
    QByteArray out = row_;
    if (row < table_.format().headerRowCount())
        out += "\\trhdr";
    for (const RowCell &entry : cellsOf(table_, row)) {
        const QTextTableCellFormat format = entry.cell.format().toTableCellFormat();
        if (entry.covered)
            out += "\\clvmrg";
        else if (entry.cell.rowSpan() > 1)
            out += "\\clvmgf";
        switch (format.verticalAlignment()) {
        case QTextCharFormat::AlignMiddle:
            out += "\\clvertalc";
            break;
        case QTextCharFormat::AlignBottom:
            out += "\\clvertalb";
            break;
        default:  // at the top, as readers have it
            break;
        }
        if (format.background().style() != Qt::NoBrush)
            appendControl(out, "\\clcbpat", colours_(format.background().color()));
        if (!border_.isEmpty()) {
            for (const char *side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}) {
                out += side;
                out += border_;
            }
        }
        appendControl(out, "\\cellx",
                      left_ + edges_[std::size_t(std::min(entry.column + entry.span, int(edges_.size()) - 1))]);
    }
    return out;
}

int TableRows::innerWidth(int column, int span) const
{
    const auto edge = [this](int index) { return edges_[std::size_t(std::clamp(index, 0, int(edges_.size()) - 1))]; };
    return std::max(kLeastWidth, edge(column + span) - edge(column) - 2 * inset_);
}

}  // namespace platform::text::rtf
