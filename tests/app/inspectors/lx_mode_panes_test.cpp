// The two mode panes: their entries by name and kind, their layout strings, the column they lay
// out at any sidebar width, and a content that is built once however often the pane moves.

#include "../window/window_test_support.hpp"

#include "inspectors/lx_outline_separator_view.hpp"
#include "inspectors/lx_preview_inspector_pane.hpp"
#include "inspectors/lx_source_inspector_pane.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_view_controller.hpp"
#include "mosansview/view/lx_layout_bridge.hpp"

#include <QLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using window_test::DelegateScope;
using window_test::MainMenuScope;
using window_test::WindowedDocument;

namespace {

// One row describes one pane. `entries` runs from top to bottom with separators at the even
// indexes and inspectors at the odd ones, and both pane tests below tell the two kinds apart by
// that parity alone.
struct PaneCase {
    const char *name;
    // Returns a raw pointer that the caller must own; the tests put it straight into a unique_ptr.
    std::function<LXInspectorPane *(LXWindowControllerInterface *)> make;
    QStringList entries;
    QStringList horizontal;
    QString vertical;
};

// The table is built on the first call and shared by the tests. LayoutStrings reads row 0 as the
// source pane and row 1 as the preview pane, so a new row belongs at the end.
const QList<PaneCase> &pane_cases()
{
    static const QList<PaneCase> cases{
        {"source",
         [](LXWindowControllerInterface *owner) { return new LXSourceInspectorPane(owner); },
         {"top_separator", "nth_word_test", "tagger_separator", "tagger", "ctest_separator", "ctest"},
         {"H:|-(10)-[top_separator(>=100)]-(10)-|", "H:|[nth_word_test(>=100)]|",
          "H:|-(10)-[tagger_separator(>=100)]-(10)-|", "H:|[tagger(>=100)]|",
          "H:|-(10)-[ctest_separator(>=100)]-(10)-|", "H:|[ctest(>=100)]|"},
         "V:|-(8)-[top_separator(1)]-[nth_word_test]-[tagger_separator(1)]-[tagger]-[ctest_separator(1)]-[ctest]-(>=0)-"
         "|"},
        {"preview",
         [](LXWindowControllerInterface *owner) { return new LXPreviewInspectorPane(owner); },
         {"top_separator", "gap_setup", "separator_1", "hint_setup", "separator_2", "task_setup"},
         {"H:|-(10)-[top_separator(>=100)]-(10)-|", "H:|[gap_setup(>=100)]|", "H:|-(10)-[separator_1(>=100)]-(10)-|",
          "H:|[hint_setup(>=100)]|", "H:|-(10)-[separator_2(>=100)]-(10)-|", "H:|[task_setup(>=100)]|"},
         "V:|-(8)-[top_separator(1)]-[gap_setup]-[separator_1(1)]-[hint_setup]-[separator_2(1)]-[task_setup]-(>=0)-|"},
    };
    return cases;
}

// Members are built in this order and destroyed in reverse: the window takes a pointer to the
// scope's delegate, so the scope has to come first and outlive it.
class ModePanesTest : public ::testing::Test {
protected:
    DelegateScope scope;
    MainMenuScope menu;
    WindowedDocument window{QStringLiteral("Der _Hund_ bellt."), &scope.delegate};
};

}  // namespace

TEST_F(ModePanesTest, LayoutStrings)
{
    EXPECT_EQ(LXSourceInspectorPane::horizontal_formats(), pane_cases()[0].horizontal);
    EXPECT_EQ(LXSourceInspectorPane::vertical_format(), pane_cases()[0].vertical);
    EXPECT_EQ(LXPreviewInspectorPane::horizontal_formats(), pane_cases()[1].horizontal);
    EXPECT_EQ(LXPreviewInspectorPane::vertical_format(), pane_cases()[1].vertical);
}

TEST_F(ModePanesTest, EntriesAreInspectorsAndSeparatorsBuiltOnce)
{
    for (const PaneCase &c : pane_cases()) {
        std::unique_ptr<LXInspectorPane> pane(c.make(window.controller));
        // Checked before create_content(), so this is the size the pane has from its construction.
        EXPECT_EQ(pane->size(), QSize(200, 900)) << c.name;
        pane->create_content();
        // Fatal, because the loop below looks up each entry by name and uses the view it gets.
        ASSERT_EQ(pane->contained_views().keys(), c.entries) << c.name;
        for (int i = 0; i < c.entries.size(); ++i) {
            QWidget *view = pane->get_view(c.entries[i]);
            const bool inspector = i % 2 == 1;
            // Both casts are checked for each entry, so a view of neither kind fails too. Index 1,
            // for example, must be an inspector view and must not be a separator.
            EXPECT_EQ(qobject_cast<LXInspectorView *>(view) != nullptr, inspector) << c.name << " " << i;
            EXPECT_EQ(qobject_cast<LXOutlineSeparatorView *>(view) != nullptr, !inspector) << c.name << " " << i;
            EXPECT_EQ(view->parentWidget(), pane.get()) << c.name << " " << i;
            if (inspector) {
                // findChild stops at the first match, so this holds as soon as one controller
                // exists; the exact number is checked after the loop.
                auto *controller = pane->findChild<LXInspectorViewController *>();
                EXPECT_NE(controller, nullptr) << "the pane keeps its inspectors alive";
            }
        }
        // The state before the moves. Comparing pointers as well as counts catches content that
        // was rebuilt in equal number, and the constraint count catches constraints added a second
        // time to the same views.
        const QList<QWidget *> views = pane->contained_views().views();
        const LXInspectorPane::Entries entries = pane->sub_views_hash();
        const qsizetype constraints = LXLayoutBridge::constraints_held_by(pane.get()).size();
        const qsizetype widgets = pane->findChildren<QWidget *>().size();
        const qsizetype controllers = pane->findChildren<LXInspectorViewController *>().size();
        EXPECT_EQ(controllers, 3) << c.name;

        QWidget clip;
        for (int move = 0; move < 4; ++move) {
            // Moves 0 and 2 put the pane into `clip`, moves 1 and 3 take it out again, and each is
            // followed by another request for the content.
            pane->setParent(move % 2 ? nullptr : &clip);
            pane->create_content();
        }
        // `clip` is destroyed before `pane` and deletes its children, so the pane must have no
        // parent here whatever the number of moves, or it would be deleted twice.
        pane->setParent(nullptr);
        EXPECT_EQ(pane->contained_views().views(), views) << c.name << ": the same objects";
        EXPECT_EQ(LXLayoutBridge::constraints_held_by(pane.get()).size(), constraints) << c.name;
        EXPECT_EQ(pane->findChildren<QWidget *>().size(), widgets) << c.name;
        EXPECT_EQ(pane->findChildren<LXInspectorViewController *>().size(), controllers) << c.name;
        EXPECT_EQ(pane->sub_views_hash(), entries) << c.name << ": the entries are not made again";
    }
}

TEST_F(ModePanesTest, TheColumnAtSidebarWidths)
{
    for (const PaneCase &c : pane_cases()) {
        for (int width : {200, 264, 280}) {
            // A fresh pane for each width, since every pass ends with its first inspector
            // collapsed.
            std::unique_ptr<LXInspectorPane> pane(c.make(window.controller));
            pane->create_content();
            pane->resize(width, 900);
            // The pane is not shown and no events are processed here, so the layout has to be run
            // by hand before geometries are read.
            pane->layout()->activate();
            const std::string where = std::string(c.name) + " at " + std::to_string(width);
            QList<QRect> frames;
            for (const QString &entry : c.entries)
                frames.append(pane->get_view(entry)->geometry());
            EXPECT_EQ(frames[0].top(), 8) << where;
            for (int i = 0; i < frames.size(); ++i) {
                if (i % 2 == 0) {
                    EXPECT_EQ(frames[i].height(), 1) << where << " separator " << i;
                    EXPECT_EQ(frames[i].left(), 10) << where;
                    // Ten pixels stay free on each side: at 264 the separator is 244 wide.
                    EXPECT_EQ(frames[i].width(), width - 20) << where;
                } else {
                    EXPECT_EQ(frames[i].left(), 0) << where;
                    EXPECT_EQ(frames[i].width(), width) << where << " inspector " << i;
                    // 20 is the height of a collapsed inspector, as checked below, so more than
                    // that means it starts expanded.
                    EXPECT_GT(frames[i].height(), 20) << where;
                }
                // Top plus height minus 1 is the last row a view covers. Entries may touch but not
                // overlap: after the separator in row 8, the next one may start at row 9.
                if (i > 0)
                    EXPECT_GT(frames[i].top(), frames[i - 1].top() + frames[i - 1].height() - 1)
                        << where << " order " << i;
            }
            // The standard spacing is the same above and below a separator.
            const int above = frames[2].top() - (frames[1].top() + frames[1].height());
            const int below = frames[3].top() - (frames[2].top() + frames[2].height());
            EXPECT_EQ(above, below) << where;

            // A collapsed inspector moves the entries below it up at once.
            auto *first = qobject_cast<LXInspectorView *>(pane->get_view(c.entries[1]));
            first->toggle_content(nullptr, true);
            pane->layout()->activate();
            EXPECT_EQ(pane->get_view(c.entries[1])->height(), 20) << where;
            // `frames` still holds the expanded geometry. The collapsed inspector keeps its top,
            // so the separator follows after 20 rows and the same spacing: with a top of 17 and a
            // spacing of 8 it would be at 45.
            EXPECT_EQ(pane->get_view(c.entries[2])->y(), frames[1].top() + 20 + above) << where;
        }
    }
}
