#include "source_text/lx_source_textview_controller.hpp"

#include "document/lx_kestro_document.hpp"
#include "platform/foundation/text_storage.hpp"
#include "source_text/lx_source_text_view.hpp"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct GapCase {
    const char *name;
    QString text;
    int start;
    int end;
    QString result;
};

class GapEditTable : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapEditTable, AddGapTurnsIntoOrRemovesAGap)
{
    const GapCase &c = GetParam();
    EXPECT_EQ(LXSourceTextviewController::gap_edit(c.text, c.start, c.end).text, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    , GapEditTable,
    ::testing::Values(GapCase{"selection_becomes_gap", "A word here", 2, 6, "A _word_ here"},
                      GapCase{"empty_selection_inserts_markers", "A  b", 2, 2, "A __ b"},
                      GapCase{"caret_before_opening_marker_is_in_the_gap", "A _word_ here", 2, 2, "A word here"},
                      GapCase{"caret_inside_gap", "A _word_ here", 4, 4, "A word here"},
                      GapCase{"caret_after_closing_marker_is_not", "A _word_ here", 8, 8, "A _word___ here"},
                      GapCase{"selection_touching_a_gap_removes_it", "One _two_ three", 0, 5, "One two three"},
                      GapCase{"second_gap_at_caret", "_a_ and _b_", 9, 9, "_a_ and b"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SourceTextviewController, ShowsTheDocumentsStorageAndCountsIt)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("one two three"));
    LXSourceTextviewController controller;
    controller.set_owner(static_cast<LXDocumentInterface *>(&document));
    QLabel counter;
    controller.set_outline_view_outlet(&counter);
    controller.set_text_storage(document.text_storage());

    EXPECT_EQ(controller.view()->document(), document.text_storage()->textDocument());
    EXPECT_EQ(counter.text(), LXSourceTextviewController::statistics_line(QStringLiteral("one two three")));
    EXPECT_TRUE(counter.text().contains(QStringLiteral("3")));
    controller.view()->moveCursor(QTextCursor::End);
    controller.view()->insertPlainText(QStringLiteral(" four"));
    EXPECT_EQ(document.source_string(), QStringLiteral("one two three four"));
    EXPECT_EQ(counter.text(), LXSourceTextviewController::statistics_line(QStringLiteral("one two three four")));
}

TEST(SourceTextviewController, AddGapIsOneUndoableEditOfTheDocument)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("one two three"));
    LXSourceTextviewController controller;
    controller.set_owner(static_cast<LXDocumentInterface *>(&document));
    controller.set_text_storage(document.text_storage());
    QTextCursor caret = controller.view()->textCursor();
    caret.setPosition(5);  // in "two"
    controller.view()->setTextCursor(caret);

    controller.add_gap();
    EXPECT_EQ(document.source_string(), QStringLiteral("one _two_ three"));
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_EQ(document.source_string(), QStringLiteral("one two three"));
}

TEST(SourceTextView, ContextMenuStartsWithTheGapItemAndLeavesUndoToTheHistory)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("text"));
    LXSourceTextviewController controller;
    controller.set_text_storage(document.text_storage());
    std::unique_ptr<QMenu> menu(controller.view()->create_context_menu(QPoint(1, 1)));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Turn selection into gap"));
    int gap_items = 0;
    for (const QAction *action : menu->actions())
        gap_items += action->text() == QStringLiteral("Turn selection into gap");
    EXPECT_EQ(gap_items, 1);
}

}  // namespace
