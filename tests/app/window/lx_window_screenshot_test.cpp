// Pictures of a document window for looking at, in English and German: written only when
// KESTRO_SHOTS_DIR names a folder (e.g. KESTRO_SHOTS_DIR=/tmp/kestro-shots).

#include "platform/foundation/bundle.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "window/lx_editor_window.hpp"
#include "window_test_support.hpp"
#include "screenshot_folder.hpp"

#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral(
    "The _cat_ sat on the _mat_ and looked at the birds.\nA second paragraph with a _gap [hint]_ here.");

void shoot(const QString &language, const QString &folder)
{
    platform::Bundle::main().setLanguage(language);
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    window->resize(960, 700);
    window->content_view()->layout()->activate();
    ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/window-source-%1.png").arg(language)));
    made.controller->change_view_mode(LXKestroWindowController::PREVIEW_VIEW_TAG);
    ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/window-preview-%1.png").arg(language)));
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
