// A document window as a person sees it, at its usual and at its smallest size, in both modes and
// both languages: the statistics, the mode switch and the mode's pane in the window's language,
// the gaps coloured in the text view, and with the sidebar scrolled to its end the pane's last
// control in view. Pictures of each scene are written when KESTRO_SHOTS_DIR names a folder.

#include "formats/lx_color.hpp"
#include "grabbed_picture.hpp"
#include "platform/foundation/bundle.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_scroll_view.hpp"
#include "window_test_support.hpp"

#include <QLayout>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText =
    QStringLiteral("The _cat_ sat on the _mat_ and looked at the birds.\nA second paragraph with a _gap [hint]_ here.");

// The texts of one language: the statistics' first row, the mode switch, and for each mode the
// first entry of its pane and its last control.
struct LanguageTexts {
    const char *code;
    QStringList sidebar;
    QString source_first, source_last;
    QString preview_first, preview_last;
};

const LanguageTexts kLanguages[] = {
    {"en", {"Gaps", "Source", "Preview"}, "Nth-Word-Test", "Create CTest", "Size gaps…", "Scramble task"},
    {"de",
     {"Lücken", "Ausgangstext", "Vorschau"},
     "Jedes-n-te-Wort-Test",
     "C-Test erstellen",
     "Lücken bemessen…",
     "Zusatz zur Aufgabe"},
};

// Grabs the window and checks what any scene of it shows.
QStringList look_at(LXEditorWindow *window, const QString &name, const LanguageTexts &texts)
{
    window->content_view()->layout()->activate();
    QCoreApplication::processEvents();
    const QImage image = picture::grab(window, name);
    EXPECT_EQ(image.size(), window->size()) << name.toStdString();
    EXPECT_GT(picture::colour_count(image), 8) << name.toStdString() << " is blank";
    QStringList shown = picture::shown_texts(window);
    for (const QString &text : texts.sidebar)
        EXPECT_TRUE(shown.contains(text)) << name.toStdString() << " lacks " << text.toStdString();
    return shown;
}

// The gaps of the text in the text view (source or preview), in their colour.
void expect_coloured_gaps(LXEditorWindow *window, LXKestroWindowController *controller, const QString &name)
{
    const QImage image = window->grab().toImage();
    QWidget *view = controller->scroll_view();
    const QRect area(view->mapTo(window, QPoint()), view->size());
    EXPECT_GT(picture::pixels_of(image, LXColor::gap_source_color(), area), 20) << name.toStdString();
}

void walk(const LanguageTexts &texts)
{
    platform::Bundle::main().setLanguage(texts.code);
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    QScrollBar *sidebar = made.controller->sidebar_view()->side_scroll()->verticalScrollBar();
    for (const QSize size : {QSize(960, 700), QSize(LXEditorWindow::MIN_WIDTH, LXEditorWindow::MIN_HEIGHT)}) {
        window->resize(size);
        const QString suffix = size.width() == 960 ? QString() : QStringLiteral("-smallest");
        for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
            made.controller->change_view_mode(mode);
            const bool source = mode == LXViewMode::Source;
            const QString name =
                QStringLiteral("window-%1%2-%3").arg(source ? "source" : "preview", suffix, texts.code);
            sidebar->setValue(0);
            const QStringList top = look_at(window, name, texts);
            EXPECT_TRUE(top.contains(source ? texts.source_first : texts.preview_first)) << name.toStdString();
            expect_coloured_gaps(window, made.controller, name);

            sidebar->setValue(sidebar->maximum());
            const QStringList end = look_at(window, name + QStringLiteral("-scrolled"), texts);
            EXPECT_TRUE(end.contains(source ? texts.source_last : texts.preview_last)) << name.toStdString();
        }
    }
}

TEST(WindowScreenshots, SourceAndPreviewInEnglishAndGerman)
{
    const KeptLanguage kept;
    for (const LanguageTexts &texts : kLanguages)
        walk(texts);
}

}  // namespace
