// Pictures of the template chooser with the shipped templates, a row selected, in English and
// German, for looking at: written only when KESTRO_SHOTS_DIR names a folder.

#include "platform/foundation/bundle.hpp"
#include "templating/lx_template_chooser.hpp"
#include "screenshot_folder.hpp"

#include <QDir>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

TEST(TemplateChooserScreenshots, ChooserInEnglishAndGerman)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "set KESTRO_SHOTS_DIR to write the pictures";
    const KeptLanguage kept;
    for (const char *code : {"en", "de"}) {
        platform::Bundle::main().setLanguage(code);
        std::unique_ptr<LXTemplateChooser> chooser = LXTemplateChooser::create();
        chooser->showWindow();
        chooser->table_controller()->view()->selectRow(1);
        EXPECT_TRUE(chooser->window()->grab().save(folder + QStringLiteral("/template-chooser-%1.png").arg(code)));
    }
}

}  // namespace
