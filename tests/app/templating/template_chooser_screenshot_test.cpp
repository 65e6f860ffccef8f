// The template chooser as a person sees it, in English and German: the shipped templates' titles
// in the language, its buttons, and the selected row in the selection colour with white text.
// Pictures are written when KESTRO_SHOTS_DIR names a folder.

#include "formats/lx_color.hpp"
#include "grabbed_picture.hpp"
#include "platform/foundation/bundle.hpp"
#include "templating/lx_template_chooser.hpp"

#include <QTableView>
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

}  // namespace
