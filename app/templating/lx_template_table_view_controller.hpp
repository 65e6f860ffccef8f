#pragma once
// The table of the template chooser: one column of templates, no header, no stripes, rows 48 high,
// one row selectable at a time. Its model is the template catalogue; each row shows a cell of its
// own (LXTemplateTableCell), made once per row and kept, its label and row number rewritten from
// the catalogue whenever it is asked for. When the selection changes the selected row's cell is
// highlighted, every other kept cell is not, and the chooser is told to enable or disable Open.
//
// The table owns the cells it shows (Qt's index widgets) and drops them when its rows are
// reloaded; the cache holds them weakly, so a slot whose cell is gone, or that was never filled
// (a row beyond those asked for), counts as empty and is passed over: a cell is made again when
// its row is next asked for.

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "templating/lx_template_table_data_source.hpp"

class LXTemplateTableCell;
class QItemSelection;
class QTableView;

// What the table tells its window of the selection.
class LXTemplateSelectionListener {
public:
    virtual void activate_open_button() = 0;
    virtual void deactivate_open_button() = 0;

protected:
    ~LXTemplateSelectionListener() = default;
};

class LXTemplateTableViewController : public QObject {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 64;
    static inline const QString TEMPLATES_COLUMN = QStringLiteral("templates");

    // A controller with its table and catalogue (of `templates_dir`, or the bundle's).
    static std::unique_ptr<LXTemplateTableViewController> create(LXTemplateSelectionListener *window_controller,
                                                                 const QString &templates_dir = {});
    ~LXTemplateTableViewController() override;

    LXTemplateSelectionListener *window_controller() const { return window_controller_; }
    void set_window_controller(LXTemplateSelectionListener *controller) { window_controller_ = controller; }

    // The table, made with the controller: owned by the window that shows it, else by the controller.
    QTableView *view() const { return table_view(); }
    QTableView *table_view() const;
    LXTemplateTableDataSource *data_source() const { return data_source_; }

    // Lists the templates again and gives every row its cell.
    void set_data_source();
    // The record of the selected row; none when no row is selected.
    std::optional<LXTemplateRecord> selected_object() const;
    // Chooses the row that looks chosen while none is selected: the current row (a table given the
    // focus marks its first row current), or else the first row that can be chosen whose exercise
    // is in the program's language, or else the first row that can be chosen. Open and Return then
    // take the row the user sees marked.
    void choose_current_row();

    // The cell of row r: the kept one, or a new one kept from now on; its label and row number
    // are set from the catalogue (a row the catalogue does not hold keeps its label).
    LXTemplateTableCell *col_view(int row);
    // The kept cells by row; a null slot is a row without a cell.
    std::vector<LXTemplateTableCell *> col_views() const;

private:
    explicit LXTemplateTableViewController(const QString &templates_dir);
    void make_table();
    void tableViewSelectionDidChange();

    LXTemplateSelectionListener *window_controller_ = nullptr;
    LXTemplateTableDataSource *data_source_ = nullptr;  // child of the controller
    QPointer<QTableView> table_view_;
    std::vector<QPointer<LXTemplateTableCell>> col_views_;
};
