// Pictures of a document window for looking at, in English and German: written only when
// KESTRO_SHOTS_DIR names a folder (e.g. KESTRO_SHOTS_DIR=/tmp/kestro-shots).

#include "platform/foundation/bundle.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "window/lx_editor_window.hpp"
#include "window_test_support.hpp"
#include "screenshot_folder.hpp"

#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral(
    "The _cat_ sat on the _mat_ and looked at the birds.\nA second paragraph with a _gap [hint]_ here.");

// The window at its usual and at its smallest size, in both modes; at the smallest size also with
// the sidebar scrolled to its end, where the last controls of each pane are.
void shoot(const QString &language, const QString &folder)
{
    platform::Bundle::main().setLanguage(language);
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    const auto save = [&](const QString &name) {
        window->content_view()->layout()->activate();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/window-%1-%2.png").arg(name, language)));
    };
    for (const QSize size : {QSize(960, 700), QSize(LXEditorWindow::MIN_WIDTH, LXEditorWindow::MIN_HEIGHT)}) {
        window->resize(size);
        const QString suffix = size.width() == 960 ? QString() : QStringLiteral("-smallest");
        for (const int mode : {LXKestroWindowController::SOURCE_VIEW_TAG, LXKestroWindowController::PREVIEW_VIEW_TAG}) {
            made.controller->change_view_mode(mode);
            const QString name = (mode == LXKestroWindowController::SOURCE_VIEW_TAG ? QStringLiteral("source")
                                                                                      : QStringLiteral("preview"))
                                 + suffix;
            QScrollBar *sidebar = made.controller->sidebar_view()->side_scroll()->verticalScrollBar();
            sidebar->setValue(0);
            save(name);
            if (!suffix.isEmpty()) {
                sidebar->setValue(sidebar->maximum());
                save(name + QStringLiteral("-scrolled"));
            }
        }
    }
}

TEST(WindowScreenshots, SourceAndPreviewInEnglishAndGerman)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set KESTRO_SHOTS_DIR to write the pictures";
    const KeptLanguage kept;
    shoot(QStringLiteral("en"), folder);
    shoot(QStringLiteral("de"), folder);
}

}  // namespace
