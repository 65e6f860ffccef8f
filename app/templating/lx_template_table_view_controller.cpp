/*
 * Shows the data source's rows in a table with one cell widget laid over each, and keeps cell
 * colours and the listener in step with the selection. set_data_source loads the rows and lays the
 * cells. A change of the current row leads to choose_current_row, which may select a row; the
 * selection change then reaches tableViewSelectionDidChange, which recolours the cells and tells
 * the listener. col_views_ is indexed by row number, and its slots are guarded pointers because
 * the table owns the laid cells and may delete them.
 */
#include "templating/lx_template_table_view_controller.hpp"

#include "templating/lx_template_table_cell.hpp"

#include "mosansview/module/lx_localization_module.hpp"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

std::unique_ptr<LXTemplateTableViewController> LXTemplateTableViewController::create(
    LXTemplateSelectionListener *window_controller, const QString &templates_dir)
{
    std::unique_ptr<LXTemplateTableViewController> controller(new LXTemplateTableViewController(templates_dir));
    controller->set_window_controller(window_controller);
    return controller;
}

LXTemplateTableViewController::LXTemplateTableViewController(const QString &templates_dir)
    : data_source_(new LXTemplateTableDataSource(templates_dir, this))
{
    make_table();
}

// An unparented table is deleted here, before QObject's destructor removes the data source it uses
// as its model.
LXTemplateTableViewController::~LXTemplateTableViewController()
{
    // A table shown in a window goes with the window; one never shown goes with the controller.
    if (table_view_ && !table_view_->parent())
        delete table_view_;
}

QTableView *LXTemplateTableViewController::table_view() const
{
    return table_view_;
}

void LXTemplateTableViewController::make_table()
{
    auto *table = new QTableView;
    table_view_ = table;
    table->setObjectName(QStringLiteral("template_table"));
    // setModel creates the selection model, so the connections below must follow it; setting
    // another model later would leave them on the old selection model.
    table->setModel(data_source_);
    table->setAlternatingRowColors(false);
    table->setShowGrid(false);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->hide();
    // Fixed heights keep every row at ROW_HEIGHT, however many lines its cell's text wraps to.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, rows.first() is the whole selection wherever this class reads it.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->model()->setHeaderData(0, Qt::Horizontal, TEMPLATES_COLUMN);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LXTemplateTableViewController::tableViewSelectionDidChange);
    // A view can make a row current without selecting it, for instance on gaining focus; this
    // turns such a row into a selected one.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LXTemplateTableViewController::choose_current_row);
}

// The cells are laid after the reload because the reset drops the table's row widgets and the
// number of rows may have changed. Every row gets its cell at once, not on scrolling.
void LXTemplateTableViewController::set_data_source()
{
    data_source_->reload_data();
    for (int row = 0; row < data_source_->numberOfRowsInTableView(); ++row)
        col_view(row);
}

std::optional<LXTemplateRecord> LXTemplateTableViewController::selected_object() const
{
    if (!table_view_)
        return std::nullopt;
    const QModelIndexList rows = table_view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return data_source_->record_at(rows.first().row());
}

// Leaves an existing selection alone. Otherwise it tries the current row, then the first
// selectable row in the program's language, then the first selectable row. With the code "de" and
// rows "en", unavailable, "de", the first loop passes row 0 for its language and row 1 because its
// language is empty, and takes row 2.
void LXTemplateTableViewController::choose_current_row()
{
    if (!table_view_)
        return;
    QItemSelectionModel *selection = table_view_->selectionModel();
    if (selection->hasSelection())
        return;
    QModelIndex row = selection->currentIndex();
    const auto choosable = [](const QModelIndex &index) {
        return index.isValid() && index.flags().testFlag(Qt::ItemIsSelectable);
    };
    // The first exercise in the program's language, else the first of any.
    const QString language = loc_str(QStringLiteral("langcode"));
    for (int r = 0; !choosable(row) && r < data_source_->rowCount(); ++r) {
        const std::optional<LXTemplateRecord> record = data_source_->record_at(r);
        if (record && record->language == language)
            row = data_source_->index(r, 0);
    }
    for (int r = 0; !choosable(row) && r < data_source_->rowCount(); ++r)
        row = data_source_->index(r, 0);
    // If every row is unavailable, nothing is selected. Otherwise this call changes the current
    // row too, which may enter this method again; the hasSelection test ends that nested call.
    if (choosable(row))
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

LXTemplateTableCell *LXTemplateTableViewController::col_view(int row)
{
    if (row < 0)
        return nullptr;
    // Asking for row 4 first makes five slots, of which 0 to 3 stay null until their rows are
    // asked for.
    if (std::size_t(row) >= col_views_.size())
        col_views_.resize(std::size_t(row) + 1);
    QPointer<LXTemplateTableCell> &slot = col_views_[std::size_t(row)];
    if (!slot)
        slot = new LXTemplateTableCell;
    LXTemplateTableCell *cell = slot;
    cell->set_row(row);
    if (const std::optional<LXTemplateRecord> record = data_source_->record_at(row)) {
        const bool unavailable = !record->unavailable.isEmpty();
        cell->text_field()->setText(
            record->title + u'\n' +
            (unavailable ? LXTemplateTableDataSource::unavailable_text(*record) : record->description));
        // set_unavailable also resets the text colour, so calling it without a change would turn a
        // selected row's white text black.
        if (unavailable != cell->is_unavailable())
            cell->set_unavailable(unavailable);
    }
    const QModelIndex index = data_source_->index(row, 0);
    // setIndexWidget gives the cell to the table and deletes the widget it replaces, so laying the
    // same cell again would destroy it.
    if (table_view_ && index.isValid() && table_view_->indexWidget(index) != cell)
        table_view_->setIndexWidget(index, cell);
    return cell;
}

// Positions match row numbers, so slots without a cell are returned as null and not left out.
std::vector<LXTemplateTableCell *> LXTemplateTableViewController::col_views() const
{
    std::vector<LXTemplateTableCell *> cells;
    cells.reserve(col_views_.size());
    for (const QPointer<LXTemplateTableCell> &cell : col_views_)
        cells.push_back(cell.data());
    return cells;
}

void LXTemplateTableViewController::tableViewSelectionDidChange()
{
    const QModelIndexList rows = table_view_->selectionModel()->selectedRows();
    // -1 equals no row number, so without a selection the loop returns every cell to its normal
    // colour.
    const int selected = rows.isEmpty() ? -1 : rows.first().row();
    // Makes sure the row has a cell to highlight, and does so before the loop because it can
    // enlarge col_views_.
    if (selected >= 0)
        col_view(selected);
    for (std::size_t row = 0; row < col_views_.size(); ++row) {
        LXTemplateTableCell *cell = col_views_[row];
        if (!cell)
            continue;  // a row never asked for, or one whose cell the table dropped
        if (int(row) == selected)
            cell->highlight();
        else
            cell->unhighlight();
    }
    // The listener is detached while the chooser is being destroyed, and the cells can still be
    // updated without one.
    if (!window_controller_)
        return;
    if (selected >= 0)
        window_controller_->activate_open_button();
    else
        window_controller_->deactivate_open_button();
}
