#pragma once
// Tables as RTF rows. A row is defined by its controls ("\trowd…") and by each of its cells'
// (borders, vertical alignment, background, merging) up to the cell's right edge ("\cellx…"):
// - the columns are as wide as the document's layout shows them when it has laid the table out
//   (their share of the text's width), else as the table's column constraints say (a fixed
//   width, a percentage of the table, an equal share of the rest), never wider in all than there
//   is room for;
// - every side of a cell has the table's border (its width, its style, the nearest RTF has for
//   the 3D ones, and its colour), and every cell the table's padding;
// - a cell spanning columns is one cell up to the last one's edge; a cell spanning rows is the
//   first of cells merged down (\clvmgf, \clvmrg);
// - header rows repeat on every page (\trhdr).
// Lengths that Qt counts in pixels of the screen (borders, padding, fixed widths) and scales to
// the device a layout is for are converted at the screen's points per pixel, laid-out ones at the
// device's.

#include <QByteArray>
#include <QColor>
#include <QTextTable>
#include <functional>
#include <vector>

class QAbstractTextDocumentLayout;

namespace platform::text::rtf {

struct Lengths {
    qreal points_per_pixel = 0.75;         // of the device the document is laid out for
    qreal points_per_screen_pixel = 0.75;  // of what Qt scales from the screen to that device
};

// The widths of the table's columns in twips, in all at most `available` twips. `layout` is the
// document's own, when it has one.
std::vector<int> columnWidths(const QTextTable &table, const QAbstractTextDocumentLayout *layout, int available,
                              const Lengths &lengths);

class TableRows {
public:
    // The index of a colour in the colour table.
    using ColourIndex = std::function<int(const QColor &)>;

    TableRows(const QTextTable &table, const std::vector<int> &widths, const Lengths &lengths,
              const ColourIndex &colours);

    // The cells of a row as RTF has them, from left to right: each cell that begins in the row or
    // covers it from a row above, once, at the first column it spans.
    struct RowCell {
        QTextTableCell cell;
        int column = 0;
        int span = 1;
        bool covered = false;  // by a cell that begins in a row above
    };
    static std::vector<RowCell> cellsOf(const QTextTable &table, int row);

    // "\trowd…\cellx…" of the row.
    QByteArray definition(int row) const;
    // The room for text in a cell that begins at `column` and spans `span` columns, in twips.
    int innerWidth(int column, int span) const;

private:
    const QTextTable &table_;
    std::vector<int> edges_;  // each column's left edge, and the last one's right edge
    QByteArray row_;          // what every row states
    QByteArray border_;       // a cell's side; empty without borders
    int left_ = 0;            // where the row begins
    int inset_ = 0;           // a cell's padding and border on either side
    ColourIndex colours_;
};

}  // namespace platform::text::rtf
