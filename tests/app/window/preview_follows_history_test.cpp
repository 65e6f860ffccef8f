// The preview follows the document's history while it is shown: a gap made in the source, the
// preview shown and typed into, then Undo, Redo (by key and by the Edit menu) or Revert to Saved.
// Afterwards the preview is the exercise a fresh window would show (with the same draw), the
// sidebar counts the gaps its key holds, and what printing would print is what the preview shows.

#include "window_test_support.hpp"

#include "export/lx_print_info.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "screenshot_folder.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral("The dog ran after the _cat_.");
const QString kGapped = QStringLiteral("_The_ dog ran after the _cat_.");

// The answers the key of the exercise shows as gaps.
int gaps_in_key(const LXTextProcessor::Exercise &sections)
{
    for (const LXTextProcessor::Section &section : sections) {
        if (section.tag == QLatin1String("key"))
            return int(section.text.count(u'_') / 2);
    }
    return -1;
}

class PreviewFollowsHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    KeptLanguage kept_language_;
    DelegateScope delegate_scope_;
    MainMenuScope menu_scope_;
    QTemporaryDir folder_;
};

struct Case {
    const char *what;
    std::function<void(WindowedDocument &)> act;
    QString text;  // the document's text afterwards
};

void press(QWidget *view, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(view, key, modifiers);
    QCoreApplication::processEvents();
}

QWidget *preview_view(const WindowedDocument &made)
{
    return made.controller->preview_text_controller()->view();
}

}  // namespace

TEST_F(PreviewFollowsHistoryTest, UndoRedoAndRevertWhileThePreviewIsShownRebuildIt)
{
    const auto undo_key = [](WindowedDocument &made) { press(preview_view(made), Qt::Key_Z, Qt::ControlModifier); };
    const auto undo_item = [](WindowedDocument &made) { made.item("Undo")->trigger(); };
    const std::vector<Case> cases{
        {"Ctrl+Z", undo_key, kText},
        {"Edit ▸ Undo", undo_item, kText},
        {"Ctrl+Z, Ctrl+Shift+Z",
         [&](WindowedDocument &made) {
             undo_key(made);
             press(preview_view(made), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
         },
         kGapped},
        {"Edit ▸ Undo, Edit ▸ Redo",
         [&](WindowedDocument &made) {
             undo_item(made);
             made.item("Redo")->trigger();
         },
         kGapped},
        {"Revert to Saved", [](WindowedDocument &made) { made.document->revertToSaved(); }, kText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WindowedDocument made(kText, &delegate_scope_.delegate);
        made.document->saveToURL(folder_.filePath(QStringLiteral("history.kestro")));
        LXEditorWindow *window = made.controller->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        LXSourceTextView *editor = made.controller->src_text_controller()->view();
        editor->setFocus();
        editor->moveCursor(QTextCursor::Start);
        press(editor, Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(made.document->source_string(), kGapped);
        press(editor, Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(made.controller->current_view_mode(), LXViewMode::Preview);
        auto *preview = made.controller->preview_text_controller()->view();
        QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        preview->moveCursor(QTextCursor::Start);
        QTest::keyClicks(preview, QStringLiteral("NAME: "));
        ASSERT_TRUE(made.controller->preview_text_controller()->string().startsWith(QStringLiteral("NAME: ")));

        c.act(made);
        QCoreApplication::processEvents();

        EXPECT_EQ(made.document->source_string(), c.text);
        const LXTextProcessor::Exercise fresh = LXTextProcessor::exercise_of(*made.document);
        const QString shown = made.controller->preview_text_controller()->string();
        EXPECT_EQ(shown, window_test::preview_text_of(fresh))
            << "what a fresh window on the document shows, nothing typed kept";
        auto *counter =
            qobject_cast<LXCounterView *>(made.controller->sidebar_view()->get_view(LXSidebarView::COUNTER));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->item_value(QStringLiteral("gaps")), QString::number(gaps_in_key(fresh)));
        LXExportResponder *responder = LXExportResponder::of(made.document.get());
        ASSERT_NE(responder, nullptr);
        const std::unique_ptr<QTextDocument> printed =
            responder->printable(LXPrintInfo::of(*made.document).page_layout());
        ASSERT_TRUE(printed);
        EXPECT_EQ(printed->toPlainText(), preview->toPlainText()) << "printing prints the screen";
        EXPECT_EQ(made.controller->current_view_mode(), LXViewMode::Preview);
    }
}
