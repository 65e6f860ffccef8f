// The template chooser as a person sees it, in English and German: the shipped templates' titles
// in the language, its buttons, and the selected row in the selection colour with white text; a
// template that cannot be opened, in grey with the reason.
// Pictures are written when KESTRO_SHOTS_DIR names a folder.

#include "formats/lx_color.hpp"
#include "grabbed_picture.hpp"
#include "platform/foundation/bundle.hpp"
#include "template_folder.hpp"
#include "templating/lx_template_chooser.hpp"
#include "templating/lx_template_table_cell.hpp"

#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ChooserTexts {
    const char *code;
    QStringList shown;  // the first and the last template, and the buttons
};

TEST(TemplateChooserScreenshots, ChooserInEnglishAndGerman)
{
    const KeptLanguage kept;
    const ChooserTexts languages[] = {
        {"en", {"English: a plain gap text", "German: C-test", "Cancel", "Open"}},
        {"de", {"Englisch: ein einfacher Lückentext", "Deutsch: C-Test", "Abbrechen", "Öffnen"}},
    };
    for (const ChooserTexts &texts : languages) {
        platform::Bundle::main().setLanguage(texts.code);
        std::unique_ptr<LXTemplateChooser> chooser = LXTemplateChooser::create();
        chooser->showWindow();
        QTableView *table = chooser->table_controller()->view();
        table->selectRow(1);
        QWidget *window = chooser->window();
        const QImage image = picture::grab(window, QStringLiteral("template-chooser-%1").arg(texts.code));
        EXPECT_GT(picture::colour_count(image), 8) << texts.code;

        const QStringList shown = picture::shown_texts(window);
        for (const QString &text : texts.shown)
            EXPECT_TRUE(shown.contains(text)) << texts.code << " lacks " << text.toStdString();

        const auto row_area = [&](int row) {
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            return QRect(table->viewport()->mapTo(window, cell.topLeft()), cell.size());
        };
        const QColor selection = table->palette().color(QPalette::Highlight);
        const QRect selected = row_area(1);
        EXPECT_GT(picture::pixels_of(image, selection, selected), selected.width() * selected.height() / 2)
            << texts.code;
        EXPECT_GT(picture::pixels_of(image, LXColor::whiteColor(), selected, 24), 100) << texts.code << ": white text";
        EXPECT_EQ(picture::pixels_of(image, selection, row_area(0)), 0) << texts.code;
    }
}

// A template whose package cannot be opened (its text is longer than a document holds) shows the
// reason in grey in place of its description, in each language, beside one that can be opened.
TEST(TemplateChooserScreenshots, AnUnavailableTemplateShowsWhyInGrey)
{
    const KeptLanguage kept;
    QTemporaryDir dir;
    template_test::add_template(dir.path(), "a_good", {{"en", {"Good", "It opens."}}, {"de", {"Gut", "Geht auf."}}});
    template_test::add_template(dir.path(), "b_long", {{"en", {"Long", "Too long."}}, {"de", {"Lang", "Zu lang."}}});
    template_test::write_file(dir.path(), "b_long/template.kestro/content.md",
                              QByteArray(LXDocumentInterface::MAX_TEXT_LENGTH + 1, 'a'));
    struct Texts {
        const char *code;
        QStringList shown;  // the titles and the buttons
        QString reason;     // in the unavailable row, in place of its description
    };
    const Texts languages[] = {
        {"en",
         {"Good", "Long", "Cancel", "Open"},
         "Not available: the text is 524289 characters long, more than the 524288 a document holds"},
        {"de",
         {"Gut", "Lang", "Abbrechen", "Öffnen"},
         "Nicht verfügbar: der Text ist 524289 Zeichen lang, mehr als die 524288, die ein Dokument fasst"},
    };
    for (const Texts &texts : languages) {
        platform::Bundle::main().setLanguage(texts.code);
        std::unique_ptr<LXTemplateChooser> chooser = LXTemplateChooser::create(dir.path());
        chooser->showWindow();
        QWidget *window = chooser->window();
        const QImage image = picture::grab(window, QStringLiteral("template-chooser-unavailable-%1").arg(texts.code));
        const QStringList shown = picture::shown_texts(window);
        for (const QString &text : texts.shown)
            EXPECT_TRUE(shown.contains(text))
                << texts.code << " lacks " << text.toStdString() << " in " << shown.join(u'|').toStdString();

        QTableView *table = chooser->table_controller()->view();
        const QModelIndex unavailable = table->model()->index(1, 0);
        EXPECT_EQ(chooser->table_controller()->col_view(1)->text_field()->text(),
                  texts.shown[1] + u'\n' + texts.reason);
        EXPECT_EQ(unavailable.data(Qt::AccessibleDescriptionRole).toString(), texts.reason) << "for a screen reader";
        const QRect cell = table->visualRect(unavailable);
        const QRect row(table->viewport()->mapTo(window, cell.topLeft()), cell.size());
        EXPECT_GT(picture::pixels_of(image, QColor(128, 128, 128), row, 24), 100) << texts.code << ": grey text";
        EXPECT_EQ(picture::pixels_of(image, LXColor::blackColor(), row, 24), 0) << texts.code << ": no black text";
    }
}

}  // namespace
