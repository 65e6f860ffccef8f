// The edit chain's order: whoever listens at a step finds every step before it done. A recolour
// request comes when the gap index and the statistics have taken the change; without a view the
// index alone follows the text.

#include "source_text/lx_source_edit_chain.hpp"

#include "editor_fixture.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "platform/text/icu_text.hpp"
#include "source_text/lx_text_attribute_table.hpp"
#include "source_text/lx_text_statistics.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <QSignalSpy>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

void replace(Editor &editor, int start, int end, const QString &text)
{
    QTextCursor cursor(platform::textDocumentOf(*editor.document.text_storage()));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

struct ChainCase {
    const char *name;
    QString text;
    int start;
    int end;
    QString inserted;
};

void PrintTo(const ChainCase &c, std::ostream *os)
{
    *os << c.name;
}

class ChainOrder : public ::testing::TestWithParam<ChainCase> {};

// At the recolour request the gap index, its colouring table and the statistics already hold the
// change, for the edit, its undo and its redo.
TEST_P(ChainOrder, RecolourComesAfterIndexAndStatistics)
{
    const ChainCase &c = GetParam();
    Editor editor(c.text);
    editor.settle();
    int requests = 0;
    QObject::connect(&editor.controller, &LXSourceTextviewController::recolour_requested, &editor.controller,
                     [&](int, int, bool) {
                         ++requests;
                         const QString now = editor.text();
                         EXPECT_EQ(editor.controller.gaps(), regex_gaps(now));
                         EXPECT_EQ(editor.controller.attribute_table()->text_length(), now.size());
                         editor.controller.update_counter();
                         EXPECT_EQ(editor.shown_figures(), figures_of(now));
                     });
    replace(editor, c.start, c.end, c.inserted);
    editor.document.undoManager()->undo();
    editor.document.undoManager()->redo();
    EXPECT_EQ(requests, 3);
}

INSTANTIATE_TEST_SUITE_P(, ChainOrder,
                         ::testing::Values(ChainCase{"letter_in_a_gap", "ab _cd_ ef.", 5, 5, "x"},
                                           ChainCase{"marker_at_the_top", "ab _cd_ ef _gh_. Ij", 0, 0, "_"},
                                           ChainCase{"sentence_end_typed", "ab _cd_ ef", 10, 10, ". Gh"},
                                           ChainCase{"paste_across_gaps", "ab _cd_ ef _gh_ ij", 5, 13, "X_Y\nz"},
                                           ChainCase{"closing_marker_deleted", "ab _cd_ ef _gh_", 6, 7, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The window may take the view with it; the document and its edits outlive it, and the gaps and
// the figures still follow every change. The view's going takes the colours off the text, which is
// no edit: the gap table is not walked again (on a long text, every close of a window waited for it).
TEST(EditChain, WithoutItsViewTheEditorStillFollowsTheText)
{
    Editor editor(QStringLiteral("ab _cd_ ef __"));
    editor.settle();
    const std::uint64_t revision = editor.controller.attribute_table()->revision();
    delete editor.view();
    ASSERT_EQ(editor.controller.syntax_highlighter(), nullptr);
    EXPECT_EQ(editor.controller.attribute_table()->revision(), revision);
    QSignalSpy recolour(&editor.controller, &LXSourceTextviewController::recolour_requested);
    replace(editor, 12, 12, QStringLiteral("x"));  // pairs the two lone markers
    replace(editor, 0, 0, QStringLiteral("_"));
    ASSERT_EQ(recolour.size(), 2);
    EXPECT_TRUE(recolour.at(1).at(2).toBool());
    EXPECT_EQ(editor.controller.gaps(), regex_gaps(editor.text()));
    editor.settle();
    EXPECT_EQ(editor.shown_figures(), figures_of(editor.text()));
    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.controller.gaps(), regex_gaps(editor.text()));
}

}  // namespace
