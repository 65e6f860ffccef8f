// The template table and its cells: one kept cell per row labelled from the catalogue, the
// highlight following the selection, Open told of every change, and the rules a cell draws.

#include "templating/lx_template_table_cell.hpp"
#include "templating/lx_template_table_view_controller.hpp"

#include "formats/lx_color.hpp"
#include "platform/foundation/bundle.hpp"
#include "template_folder.hpp"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using template_test::add_template;

namespace {

// Keeps the calls in the order they came, so a test can check both how many there were and their
// sequence.
struct ListenerLog : LXTemplateSelectionListener {
    void activate_open_button() override { calls << "activate"; }
    void deactivate_open_button() override { calls << "deactivate"; }
    QStringList calls;
};

// A cell shows its highlight through the label's WindowText colour, white when highlighted and
// black when not, so this is how the tests read that state.
QColor text_color(LXTemplateTableCell *cell)
{
    return cell->text_field()->palette().color(QPalette::WindowText);
}

TEST(TemplateTableCell, StartsWithADashAndSwitchesItsTextColour)
{
    LXTemplateTableCell cell;
    EXPECT_EQ(cell.text_field()->text(), "-");
    // Asking twice must give the same label, and the single direct child checked next shows that
    // no second one was made.
    EXPECT_EQ(cell.text_field(), cell.text_field());
    EXPECT_EQ(cell.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
    // Called on a cell that was never highlighted, to show that it needs no highlight() before it.
    cell.unhighlight();
    EXPECT_EQ(text_color(&cell), LXColor::blackColor());
    cell.highlight();
    EXPECT_EQ(text_color(&cell), LXColor::whiteColor());
    cell.unhighlight();
    EXPECT_EQ(text_color(&cell), LXColor::blackColor());
}

TEST(TemplateTableCell, DrawsARuleAtTheBottomAndTheFirstRowOneAtTheTopToo)
{
    struct Case {
        std::optional<int> row;
        QList<QLineF> lines;
    };
    // The cell is 300 by 48. Half a pixel puts a line in the middle of a pixel row: 48 - 0.5 =
    // 47.5 is the last row and 0.5 the first. A cell with no row set gets the bottom rule alone,
    // as row 3 does.
    const Case cases[] = {
        {0, {QLineF(0, 47.5, 300, 47.5), QLineF(0, 0.5, 300, 0.5)}},
        {3, {QLineF(0, 47.5, 300, 47.5)}},
        {std::nullopt, {QLineF(0, 47.5, 300, 47.5)}},
    };
    for (const Case &c : cases) {
        LXTemplateTableCell cell;
        cell.resize(300, 48);
        // Skipped for nullopt, which leaves the cell as it was constructed.
        if (c.row)
            cell.set_row(*c.row);
        EXPECT_EQ(cell.separator_lines(), c.lines) << (c.row ? *c.row : -1);
    }
}

class TemplateTable : public testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage("en"); }
    void TearDown() override { platform::Bundle::main().setLanguage({}); }

    // A controller over `count` templates "T0".."Tn", loaded.
    std::unique_ptr<LXTemplateTableViewController> controller_with(int count)
    {
        // The tests ask for five templates at most, so the one-digit folder names sort in number
        // order and row i holds "Ti".
        for (int i = 0; i < count; ++i)
            add_template(dir.path(), QStringLiteral("t%1").arg(i),
                         {{"en", {QStringLiteral("T%1").arg(i).toUtf8().constData(), "about it"}}});
        // The controller is given the fixture's listener by address. Tests hold the controller in
        // a local variable, so it goes before the listener does.
        auto controller = LXTemplateTableViewController::create(&listener, dir.path());
        controller->set_data_source();
        return controller;
    }

    // Sets the selection through the selection model, without mouse or keyboard. A negative row
    // clears it; any other row replaces what was selected.
    static void select(LXTemplateTableViewController &controller, int row)
    {
        QItemSelectionModel *selection = controller.view()->selectionModel();
        if (row < 0)
            selection->clearSelection();
        else
            selection->select(controller.data_source()->index(row, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QTemporaryDir dir;
    ListenerLog listener;
};

TEST_F(TemplateTable, IsOneFixedColumnWithoutHeaderOrStripes)
{
    auto controller = controller_with(2);
    QTableView *table = controller->view();
    EXPECT_EQ(controller->view(), controller->view());
    EXPECT_TRUE(table->horizontalHeader()->isHidden());
    EXPECT_FALSE(table->alternatingRowColors());
    EXPECT_EQ(table->model()->columnCount(), 1);
    // Checked on the second row, so the height has to hold beyond the first one.
    EXPECT_EQ(table->rowHeight(1), LXTemplateTableViewController::ROW_HEIGHT);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(TemplateTable, EveryRowKeepsOneCellLabelledFromTheCatalogue)
{
    auto controller = controller_with(3);
    const std::vector<LXTemplateTableCell *> cells = controller->col_views();
    ASSERT_EQ(cells.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(cells[row]->row(), row);
        EXPECT_EQ(cells[row]->text_field()->text(), QStringLiteral("T%1\nabout it").arg(row));
        // The kept cell must be the very widget the view shows at that index, or highlighting it
        // would change nothing on screen.
        EXPECT_EQ(controller->view()->indexWidget(controller->data_source()->index(row, 0)), cells[row]);
    }
    EXPECT_EQ(controller->col_view(1), cells[1]);
    // Neither loading the rows nor making their cells may select anything.
    EXPECT_EQ(controller->selected_object(), std::nullopt);
}

TEST_F(TemplateTable, SelectionHighlightsItsCellAndTellsTheWindow)
{
    auto controller = controller_with(5);
    select(*controller, 2);
    const std::vector<LXTemplateTableCell *> cells = controller->col_views();
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(text_color(cells[row]), row == 2 ? LXColor::whiteColor() : LXColor::blackColor()) << row;
    // An assertion, because the lines below dereference the optional.
    ASSERT_TRUE(controller->selected_object());
    EXPECT_EQ(controller->selected_object()->title, "T2");
    EXPECT_EQ(controller->selected_object()->file_path, dir.path() + "/t2/template.kestro");

    select(*controller, -1);
    // These are the pointers fetched before the selection was cleared, so the same cells must have
    // changed back, with their labels intact.
    for (LXTemplateTableCell *cell : cells)
        EXPECT_EQ(text_color(cell), LXColor::blackColor());
    EXPECT_EQ(cells[2]->text_field()->text(), "T2\nabout it");
    EXPECT_EQ(controller->selected_object(), std::nullopt);
    // The whole list is compared: loading tells the listener nothing, and selecting and clearing
    // tell it once each.
    EXPECT_EQ(listener.calls, (QStringList{"activate", "deactivate"}));
}

TEST_F(TemplateTable, SelectionPassesOverRowsWithoutACell)
{
    auto controller = controller_with(2);
    // A row beyond the catalogue asked for: the rows between have no cell.
    LXTemplateTableCell *far = controller->col_view(4);
    // The catalogue has rows 0 and 1 only, so the cell for row 4 has no record to take a label
    // from and keeps its initial dash.
    EXPECT_EQ(far->text_field()->text(), "-");
    // Asking for row 4 stretches the list to 4 + 1 = 5 entries, leaving null ones in the gap.
    ASSERT_EQ(controller->col_views().size(), 5u);
    EXPECT_EQ(controller->col_views()[3], nullptr);

    // The selection has to reach the cells across the null entries without dereferencing them, and
    // the cell beyond the catalogue stays black.
    select(*controller, 0);
    EXPECT_EQ(text_color(controller->col_views()[0]), LXColor::whiteColor());
    EXPECT_EQ(text_color(far), LXColor::blackColor());

    // Reloading drops the table's cells; the rows get new ones and the selection walk goes on.
    controller->set_data_source();
    select(*controller, 1);
    // Fetched again after the reload; far and other pointers taken before it must not be used from
    // here on.
    EXPECT_EQ(text_color(controller->col_views()[1]), LXColor::whiteColor());
    EXPECT_EQ(listener.calls.last(), "activate");
}

TEST_F(TemplateTable, AnEmptyCatalogueGivesNoRowsAndNoCells)
{
    // With a count of 0 the folder exists but holds no templates.
    auto controller = controller_with(0);
    EXPECT_EQ(controller->view()->model()->rowCount(), 0);
    EXPECT_TRUE(controller->col_views().empty());
    EXPECT_EQ(controller->selected_object(), std::nullopt);
    // An empty load must not even send a deactivate.
    EXPECT_TRUE(listener.calls.isEmpty());
}

}  // namespace
