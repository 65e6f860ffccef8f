// Every command of the editor that removes gaps leaves each gap's first answer and nothing else of
// its markup, the tests that gap anew count the words of the text so left, and one undo brings the
// markup back whole.

#include "editor_fixture.hpp"
#include "gap_forms.hpp"
#include "linguistics/lx_nth_test_controller.hpp"
#include "platform/foundation/bundle.hpp"

#include <QFile>
#include <QRegularExpression>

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
    const QString gapped = gap_forms::text_of_every_form(&gap_forms::Form::markup);
    const QString answers = gap_forms::text_of_every_form(&gap_forms::Form::removed);
    Editor editor(gapped);
    Editor plain(answers);
    GetParam().run(editor);
    GetParam().run(plain);

    EXPECT_FALSE(gap_forms::holds_gap_markup(editor.text())) << editor.text().toStdString();
    // What the command made of the answers alone: the same words counted, the same gaps made.
    EXPECT_EQ(editor.text(), plain.text());
    EXPECT_EQ(QString(editor.text()).remove(u'_'), answers);

    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.text(), gapped);
    EXPECT_FALSE(editor.document.isDocumentEdited());
}

INSTANTIATE_TEST_SUITE_P(, RemovingCommandTable, ::testing::ValuesIn(kRemovingCommands),
                         [](const auto &info) { return std::string(info.param.name); });

class RemovedAtCaretTable : public ::testing::TestWithParam<gap_forms::Form> {};

TEST_P(RemovedAtCaretTable, LeavesTheAnswerSelectedAndUndoesToTheMarkup)
{
    const gap_forms::Form &form = GetParam();
    const QString before = QStringLiteral("Vorher ");
    const QString gapped = before + form.markup + QStringLiteral(" nachher.");
    Editor editor(gapped);
    const int inside = int(before.size()) + 1;
    editor.select(inside, inside);
    editor.controller.add_gap();

    EXPECT_EQ(editor.text(), before + form.removed + QStringLiteral(" nachher."));
    EXPECT_EQ(editor.view()->selected_text(), form.removed);
    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.text(), gapped);
    EXPECT_FALSE(editor.document.isDocumentEdited());
}

INSTANTIATE_TEST_SUITE_P(, RemovedAtCaretTable, ::testing::ValuesIn(gap_forms::forms()),
                         [](const auto &info) { return gap_forms::test_name(info.param); });

}  // namespace

// The Help says what removing a gap does: its example of Edit ▸ Remove all gaps, in each language,
// is what the command makes of it, and the same holds for a gap turned off with the caret in it.
TEST(GapRemoval, TheHelpsExampleIsWhatTheCommandsDo)
{
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        QFile page(platform::Bundle::main().pathForResource(QStringLiteral("manual_") + language, "html", "help"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // The row of the command: its example gap in code, what it becomes in quotation marks.
        static const QRegularExpression row(QStringLiteral(
            "<td>[^<]* ▸ (?:Remove all gaps|Alle Lücken entfernen)</td>.*?<code>([^<]+)</code>[^“„]*[“„]([^”“]+)[”“]"));
        const QRegularExpressionMatch match = row.match(html);
        ASSERT_TRUE(match.hasMatch()) << "the Help shows what Remove all gaps makes of a gap";
        const QString gap = match.captured(1), answer = match.captured(2);

        Editor all(QStringLiteral("Sie ") + gap + QStringLiteral(" es."));
        all.controller.remove_all_gaps();
        EXPECT_EQ(all.text(), QStringLiteral("Sie ") + answer + QStringLiteral(" es."));

        Editor one(QStringLiteral("Sie ") + gap + QStringLiteral(" es."));
        one.select(5, 5);
        one.controller.add_gap();
        EXPECT_EQ(one.text(), QStringLiteral("Sie ") + answer + QStringLiteral(" es."));
    }
}
