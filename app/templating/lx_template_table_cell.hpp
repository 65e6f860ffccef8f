#pragma once
// The view of one row of the template table: one label with the template's title and, on the next
// line, its description; white text while the row is selected, black otherwise, grey for a
// template that cannot be opened (whose row is never selected); and a thin rule in
// the separator grey along the row's bottom edge, with one along the top edge too for the first
// row, so the rows read as a ruled list. The cell paints no background: the table's selection
// shows through it.

#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QWidget>
#include <optional>

class QLabel;

class LXTemplateTableCell : public QWidget, public LXMosaNSViewOf<LXTemplateTableCell> {
    Q_OBJECT
public:
    static inline const QString TEXT_FIELD = QStringLiteral("text_field");

    explicit LXTemplateTableCell(QWidget *parent = nullptr);

    // The label, "-" until the table gives it a text; made with the cell.
    QLabel *text_field();
    void highlight();
    void unhighlight();
    // Shows the row as one that cannot be opened (grey), or as one that can.
    void set_unavailable(bool unavailable);
    bool is_unavailable() const { return unavailable_; }

    // The cell's row in the table; none until the table sets it.
    std::optional<int> row() const { return row_; }
    void set_row(int row) { row_ = row; }

    // The rules to draw in a cell of this size: the bottom one, and for row 0 the top one too.
    QList<QLineF> separator_lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setup_content();
    void constrain_views();
    void set_text_color(const QColor &color);

    QLabel *text_field_ = nullptr;
    std::optional<int> row_;
    bool unavailable_ = false;
};
