// Pictures of the preview in its window for looking at, in English and German: written only when
// KESTRO_SHOTS_DIR names a folder (e.g. KESTRO_SHOTS_DIR=/tmp/kestro-shots).

#include "../window/window_test_support.hpp"
#include "platform/foundation/bundle.hpp"
#include "window/lx_editor_window.hpp"
#include "screenshot_folder.hpp"

#include <QDir>
#include <QLayout>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral(
    "Im _Frühling [Jahreszeit]_ singen die _Vögel_ über der Straße, und die Schüler lesen jedes "
    "_Wort/Wörtchen_ vor dem Mittagessen.\nThe _teacher (2cr)_ writes a short story about quiet _mornings_.\n\n"
    "A second paragraph with a choice: _[house/home/hut]_ and a _long\ngap_ across a line.");

void shoot(const QString &language, const QString &folder)
{
    platform::Bundle::main().setLanguage(language);
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    window->resize(LXEditorWindow::CONTENT_WIDTH, 700);
    window->content_view()->layout()->activate();
    made.controller->change_view_mode(LXKestroWindowController::PREVIEW_VIEW_TAG);
    ASSERT_TRUE(window->grab().save(folder + QStringLiteral("/preview-%1.png").arg(language)));
}

TEST(PreviewScreenshots, PreviewInEnglishAndGerman)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set KESTRO_SHOTS_DIR to write the pictures";
    const KeptLanguage kept;
    shoot(QStringLiteral("en"), folder);
    shoot(QStringLiteral("de"), folder);
}

}  // namespace
