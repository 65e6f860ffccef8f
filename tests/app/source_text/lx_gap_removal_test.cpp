// Every command of the editor that removes gaps leaves each gap's first answer and nothing else of
// its markup, the tests that gap anew count the words of the text so left, and one undo brings the
// markup back whole.

#include "../linguistics/gap_forms.hpp"
#include "editor_fixture.hpp"
#include "linguistics/lx_nth_test_controller.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct RemovingCommand {
    const char *name;
    std::function<void(Editor &)> run;
    friend void PrintTo(const RemovingCommand &command, std::ostream *os) { *os << command.name; }
};

void nth_word_test(Editor &editor)
{
    LXNthTestController nth(static_cast<LXDocumentInterface *>(&editor.document), nullptr);
    editor.controller.set_nth_test_controller(&nth);
    nth.nth_word_update_preview(3);
    EXPECT_TRUE(nth.nth_word_submit());
    editor.controller.set_nth_test_controller(nullptr);
}

const RemovingCommand kRemovingCommands[] = {
    {"remove_all_gaps", [](Editor &editor) { editor.controller.remove_all_gaps(); }},
    {"nth_word_test", nth_word_test},
    {"ctest", [](Editor &editor) { editor.controller.create_ctest(); }},
};

class RemovingCommandTable : public ::testing::TestWithParam<RemovingCommand> {};

TEST_P(RemovingCommandTable, LeavesTheAnswersAloneAndUndoesToTheMarkup)
{
    const QString gapped = text_of_every_gap_form(&GapForm::markup);
    const QString answers = text_of_every_gap_form(&GapForm::answer);
    Editor editor(gapped);
    Editor plain(answers);
    GetParam().run(editor);
    GetParam().run(plain);

    EXPECT_FALSE(holds_gap_markup(editor.text())) << editor.text().toStdString();
    // What the command made of the answers alone: the same words counted, the same gaps made.
    EXPECT_EQ(editor.text(), plain.text());
    EXPECT_EQ(QString(editor.text()).remove(u'_'), answers);

    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.text(), gapped);
    EXPECT_FALSE(editor.document.isDocumentEdited());
}

INSTANTIATE_TEST_SUITE_P(, RemovingCommandTable, ::testing::ValuesIn(kRemovingCommands),
                         [](const auto &info) { return std::string(info.param.name); });

class RemovedAtCaretTable : public ::testing::TestWithParam<GapForm> {};

TEST_P(RemovedAtCaretTable, LeavesTheAnswerSelectedAndUndoesToTheMarkup)
{
    const GapForm &form = GetParam();
    const QString before = QStringLiteral("Vorher ");
    const QString gapped = before + form.markup + QStringLiteral(" nachher.");
    Editor editor(gapped);
    const int inside = int(before.size()) + 1;
    editor.select(inside, inside);
    editor.controller.add_gap();

    EXPECT_EQ(editor.text(), before + form.answer + QStringLiteral(" nachher."));
    EXPECT_EQ(editor.view()->selected_text(), form.answer);
    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.text(), gapped);
    EXPECT_FALSE(editor.document.isDocumentEdited());
}

INSTANTIATE_TEST_SUITE_P(, RemovedAtCaretTable, ::testing::ValuesIn(kGapForms),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
