// The preview in its window as a person sees it, in English and German: the task in the window's
// language above the text with its gaps, the key's answers in the gap colour. Pictures are written
// when KESTRO_SHOTS_DIR names a folder (e.g. KESTRO_SHOTS_DIR=/tmp/kestro-shots).

#include "../window/window_test_support.hpp"
#include "formats/lx_color.hpp"
#include "grabbed_picture.hpp"
#include "platform/foundation/bundle.hpp"
#include "preview/lx_preview_textview.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "window/lx_editor_window.hpp"

#include <QLayout>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

// One sample for several shapes of gap: a bracketed hint, a bare word, alternatives split by a
// slash, a parenthesis, a bracketed choice and a gap broken across two lines. `_Vögel_` has to
// stay, as the test looks for it in the shown text.
const QString kText = QStringLiteral(
    "Im _Frühling [Jahreszeit]_ singen die _Vögel_ über der Straße, und die Schüler lesen jedes "
    "_Wort/Wörtchen_ vor dem Mittagessen.\nThe _teacher (2cr)_ writes a short story about quiet _mornings_.\n\n"
    "A second paragraph with a choice: _[house/home/hut]_ and a _long\ngap_ across a line.");

TEST(PreviewScreenshots, PreviewInEnglishAndGerman)
{
    // Declared outside the loop so that it spans both calls of setLanguage().
    const KeptLanguage kept;
    const std::pair<const char *, QString> tasks[] = {
        {"en", QStringLiteral("Fill the gaps with the following words")},
        {"de", QStringLiteral("Füllen Sie die Lücken mit den folgenden Wörtern")}};
    for (const auto &[code, task] : tasks) {
        // The language is set before the window and its text are made, so that the task line is
        // generated in it.
        platform::Bundle::main().setLanguage(code);
        DelegateScope delegate_scope;
        MainMenuScope menu_scope;
        WindowedDocument made(kText, &delegate_scope.delegate);
        LXEditorWindow *window = made.controller->window();
        window->resize(LXEditorWindow::CONTENT_WIDTH, 700);
        window->content_view()->layout()->activate();
        made.controller->change_view_mode(LXViewMode::Preview);
        // Lets the events posted by the switch to the preview run before the window is grabbed.
        QCoreApplication::processEvents();

        const QImage image = picture::grab(window, QStringLiteral("preview-%1").arg(code));
        QWidget *view = made.controller->preview_text_controller()->view();
        // The picture is of the whole window, so the view's rectangle is mapped into window
        // coordinates; pixels of the same colours outside the preview then do not count.
        const QRect area(view->mapTo(window, QPoint()), view->size());
        EXPECT_GT(picture::pixels_of(image, LXColor::source_text_color(), area, 48), 500) << code << ": no text";
        EXPECT_GT(picture::pixels_of(image, LXColor::gap_source_color(), area), 50) << code << ": no answers";
        const QStringList shown = picture::shown_texts(view);
        ASSERT_FALSE(shown.isEmpty()) << code;
        EXPECT_TRUE(shown.last().startsWith(task)) << shown.last().toStdString();
        EXPECT_TRUE(shown.last().contains(QStringLiteral("_Vögel_"))) << shown.last().toStdString();
    }
}

}  // namespace
