// The template chooser offscreen, with real documents: Open follows the selection and is the
// default button only while a row is selected; Return, a double click and Open make an untitled
// copy of the selected template and hide the chooser; Escape and Cancel hide it without opening;
// the chooser keeps its state between showings; a template that cannot be opened shows why and
// cannot be chosen; a copy that cannot be made is reported and the chooser stays.

#include "templating/lx_template_chooser.hpp"

#include "document_host.hpp"
#include "formats/lx_color.hpp"
#include "message_capture.hpp"
#include "platform/foundation/bundle.hpp"
#include "template_folder.hpp"
#include "templating/lx_template_table_cell.hpp"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>

using template_test::add_template;

namespace {

class TemplateChooser : public testing::Test {
protected:
    void SetUp() override
    {
        platform::Bundle::main().setLanguage("en");
        add_template(dir.path(), "a", {{"en", {"First", "one"}}}, QStringLiteral("Text _of_ A"));
        add_template(dir.path(), "b", {{"en", {"Second", "two"}}}, QStringLiteral("Text _of_ B"));
        add_template(dir.path(), "c_without_package", {{"en", {"Third", "three"}}}, QString());
        chooser = LXTemplateChooser::create(dir.path());
        chooser->set_document_interaction(&host.interaction);
        chooser->showWindow();
    }
    void TearDown() override
    {
        chooser.reset();
        platform::Bundle::main().setLanguage({});
    }

    QTableView *table() const { return chooser->table_controller()->view(); }
    void select(int row) const
    {
        if (row < 0)
            table()->selectionModel()->clearSelection();
        else
            table()->selectRow(row);
    }
    int selected_row() const
    {
        const QModelIndexList rows = table()->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    QString opened_text() const
    {
        LXKestroDocument *document = host.only_document();
        return document ? document->source_string() : QStringLiteral("(none)");
    }

    QTemporaryDir dir;
    template_test::DocumentHost host;
    std::unique_ptr<LXTemplateChooser> chooser;
};

TEST_F(TemplateChooser, OpenFollowsTheSelectionAndReturnOpensTheSelectedTemplate)
{
    ASSERT_TRUE(chooser->window()->isVisible());
    EXPECT_EQ(table()->model()->rowCount(), 3);
    select(-1);
    EXPECT_FALSE(chooser->open_button()->isEnabled());
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_TRUE(host.controller.documents().empty());
    EXPECT_TRUE(chooser->window()->isVisible());

    select(1);
    EXPECT_TRUE(chooser->open_button()->isEnabled());
    EXPECT_TRUE(chooser->open_button()->isDefault());
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(opened_text(), "Text _of_ B");
    LXKestroDocument *copy = host.only_document();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->fileURL().isEmpty());
    EXPECT_FALSE(copy->isDocumentEdited());
    EXPECT_FALSE(chooser->window()->isVisible());

    // Shown again: the same row chosen, Open ready.
    chooser->showWindow();
    EXPECT_EQ(selected_row(), 1);
    EXPECT_TRUE(chooser->open_button()->isEnabled());
    EXPECT_TRUE(chooser->open_button()->isDefault());

    select(-1);
    EXPECT_FALSE(chooser->open_button()->isEnabled());
    EXPECT_FALSE(chooser->open_button()->isDefault());
}

TEST_F(TemplateChooser, DoubleClickOnARowOpensIt)
{
    // Where the user double-clicks: on the row's cell, which covers the row.
    LXTemplateTableCell *cell = chooser->table_controller()->col_views()[0];
    ASSERT_NE(cell, nullptr);
    const QPoint centre = cell->geometry().center();
    ASSERT_EQ(cell->geometry(), table()->visualRect(table()->model()->index(0, 0)));
    // As the window system delivers it: a click, then the double click in place of the second press.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(opened_text(), "Text _of_ A");
    EXPECT_FALSE(chooser->window()->isVisible());
}

TEST_F(TemplateChooser, EscapeAndCancelHideItWithoutOpening)
{
    select(0);
    QTest::keyClick(table(), Qt::Key_Escape);
    EXPECT_FALSE(chooser->window()->isVisible());

    chooser->showWindow();
    QTest::mouseClick(chooser->cancel_button(), Qt::LeftButton);
    EXPECT_FALSE(chooser->window()->isVisible());

    chooser->showWindow();
    EXPECT_EQ(selected_row(), 0);
    EXPECT_TRUE(host.controller.documents().empty());
    EXPECT_TRUE(host.panels.errors.isEmpty());
}

// A template whose package went missing after the chooser listed it.
TEST_F(TemplateChooser, AFailedOpenIsReportedAndTheChooserStays)
{
    select(1);
    QDir(dir.filePath("b/template.kestro")).removeRecursively();
    MessageCapture capture;
    QTest::mouseClick(chooser->open_button(), Qt::LeftButton);
    EXPECT_TRUE(host.controller.documents().empty());
    EXPECT_TRUE(chooser->window()->isVisible());
    ASSERT_EQ(host.panels.errors.size(), 1);
    EXPECT_THAT(host.panels.errors[0].toStdString(), testing::HasSubstr("template.kestro"));
    EXPECT_EQ(capture.messages().size(), 1);

    // Another template opens from the same chooser.
    select(0);
    QTest::mouseClick(chooser->open_button(), Qt::LeftButton);
    EXPECT_EQ(opened_text(), "Text _of_ A");
    EXPECT_FALSE(chooser->window()->isVisible());
}

// The row that looks chosen when the chooser shows is the chosen one: Open is enabled and the
// default button with it, and Return opens it. It is the table's current row (its first, once the
// table has the focus), else the first row that can be chosen; a row chosen before stays chosen.
TEST(TemplateChooserStart, ReturnOpensTheRowThatLooksChosen)
{
    platform::Bundle::main().setLanguage("en");
    struct Case {
        const char *name;
        bool first_unavailable;  // the first template has no package
        int current;             // the table's current row before it shows; -1: none
        int chosen;              // the row chosen when it shows
    };
    const Case cases[] = {
        {"a fresh chooser", false, -1, 0},
        {"the first template cannot be opened", true, -1, 1},
        {"the current row", false, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        template_test::DocumentHost host;
        add_template(dir.path(), "a", {{"en", {"First", "one"}}},
                     c.first_unavailable ? QString() : QStringLiteral("Text _of_ A"));
        add_template(dir.path(), "b", {{"en", {"Second", "two"}}}, QStringLiteral("Text _of_ B"));
        add_template(dir.path(), "c", {{"en", {"Third", "three"}}}, QStringLiteral("Text _of_ C"));
        const std::unique_ptr<LXTemplateChooser> chooser = LXTemplateChooser::create(dir.path());
        chooser->set_document_interaction(&host.interaction);
        QTableView *table = chooser->table_controller()->view();
        if (c.current >= 0)
            table->selectionModel()->setCurrentIndex(table->model()->index(c.current, 0),
                                                     QItemSelectionModel::NoUpdate);
        chooser->showWindow();
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        EXPECT_EQ(rows.size(), 1);
        if (rows.size() != 1)
            continue;
        EXPECT_EQ(rows.first().row(), c.chosen);
        EXPECT_EQ(chooser->table_controller()->col_view(c.chosen)->text_field()->palette().color(QPalette::WindowText),
                  LXColor::whiteColor());
        EXPECT_TRUE(chooser->open_button()->isEnabled());
        EXPECT_TRUE(chooser->open_button()->isDefault());
        QTest::keyClick(table, Qt::Key_Return);
        const LXKestroDocument *document = host.only_document();
        EXPECT_EQ(document ? document->source_string() : QString(),
                  QStringLiteral("Text _of_ ") + QChar(u'A' + c.chosen));
    }
    platform::Bundle::main().setLanguage({});
}

// A fresh chooser first offers an exercise in the program's language, though one in another
// language comes before it.
TEST(TemplateChooserStart, ChoosesTheFirstExerciseInTheProgramsLanguage)
{
    for (const char *language : {"de", "en"}) {
        SCOPED_TRACE(language);
        platform::Bundle::main().setLanguage(language);
        QTemporaryDir dir;
        template_test::DocumentHost host;
        add_template(dir.path(), "a", {{language, {"Cat", "an English text"}}},
                     QStringLiteral("The _cat_ sat on the mat and looked at the birds in the garden."));
        add_template(dir.path(), "b", {{language, {"Hund", "ein deutscher Text"}}},
                     QStringLiteral("Der _Hund_ schläft im Garten und träumt von einem großen Knochen."));
        const std::unique_ptr<LXTemplateChooser> chooser = LXTemplateChooser::create(dir.path());
        chooser->set_document_interaction(&host.interaction);
        chooser->showWindow();
        const QModelIndexList rows = chooser->table_controller()->view()->selectionModel()->selectedRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().row(), QLatin1String(language) == QLatin1String("de") ? 1 : 0);
    }
    platform::Bundle::main().setLanguage({});
}

// The template without a package shows why it is not available, in grey, and clicking it neither
// selects it nor enables Open.
TEST_F(TemplateChooser, ATemplateThatCannotBeOpenedShowsWhyAndCannotBeChosen)
{
    LXTemplateTableCell *cell = chooser->table_controller()->col_view(2);
    EXPECT_EQ(cell->text_field()->text(), "Third\nNot available: template.kestro is missing");
    EXPECT_TRUE(cell->is_unavailable());
    EXPECT_FALSE(chooser->table_controller()->col_view(0)->is_unavailable());

    select(-1);
    const QRect row = table()->visualRect(table()->model()->index(2, 0));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(selected_row(), -1);
    EXPECT_FALSE(chooser->open_button()->isEnabled());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(host.controller.documents().empty());
    EXPECT_TRUE(host.panels.errors.isEmpty());
}

}  // namespace
