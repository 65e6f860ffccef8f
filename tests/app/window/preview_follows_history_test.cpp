// The preview follows the document's history while it is shown: a gap made in the source, the
// preview shown and typed into, then Undo, Redo (by key and by the Edit menu, once the preview's
// own typing is taken back) or Revert to Saved. Afterwards the preview is the exercise a fresh
// window would show (with the same draw), the sidebar counts the gaps its key holds, and what
// printing would print is what the preview shows. Undo and Redo in the preview take back and bring
// back its own typing first, a burst at a time, and only then go to the document's history.

#include "window_test_support.hpp"

#include "export/lx_print_info.hpp"
#include "preview/lx_preview_textview.hpp"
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
    // The first takes back what was typed into the preview, the second the gap.
    const auto undo_key = [](WindowedDocument &made) {
        press(preview_view(made), Qt::Key_Z, Qt::ControlModifier);
        press(preview_view(made), Qt::Key_Z, Qt::ControlModifier);
    };
    const auto undo_item = [](WindowedDocument &made) {
        made.item("Undo")->trigger();
        made.item("Undo")->trigger();
    };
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

namespace {

struct TypingCase {
    const char *what;
    bool gap_before;  // a gap made in the source before the preview was shown, or a history left empty
};

// What the preview shows, written whole.
QString shown_in(const WindowedDocument &made)
{
    return made.controller->preview_text_controller()->string();
}

// A click into the preview, the caret put at `position`, then the keys.
void type_at(QWidget *view, int position, const QString &keys)
{
    auto *preview = qobject_cast<LXPreviewTextview *>(view);
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, preview->cursorRect().center());
    QTextCursor caret = preview->textCursor();
    caret.setPosition(position);
    preview->setTextCursor(caret);
    QTest::keyClicks(preview, keys);
    QCoreApplication::processEvents();
}

}  // namespace

// Typing in the preview, then Ctrl+Z: the last burst of typing goes, and nothing else, whether the
// document's history holds a step (a gap made) or nothing (a document just opened); Edit ▸ Undo is
// on for it, the window stays marked while typing is left, Ctrl+Shift+Z brings a burst back, and
// once the preview's typing is all taken back it is the preview the document makes, the window is
// no longer marked for it, and Ctrl+Z goes on to the document's history.
TEST_F(PreviewFollowsHistoryTest, UndoInThePreviewTakesBackItsOwnTypingFirst)
{
    for (const TypingCase &c : {TypingCase{"after a gap made", true}, TypingCase{"in a document just opened", false}}) {
        SCOPED_TRACE(c.what);
        WindowedDocument made(kText, &delegate_scope_.delegate);
        LXEditorWindow *window = made.controller->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        LXSourceTextView *editor = made.controller->src_text_controller()->view();
        editor->setFocus();
        if (c.gap_before) {
            editor->moveCursor(QTextCursor::Start);
            press(editor, Qt::Key_G, Qt::ControlModifier);
        }
        made.document->undoManager()->closeEventGroup();
        const QString text = made.document->source_string();
        const int steps = made.document->undoManager()->undoCount();
        press(editor, Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(made.controller->current_view_mode(), LXViewMode::Preview);
        QWidget *preview = preview_view(made);
        const QString built = shown_in(made);

        type_at(preview, 0, QStringLiteral("X"));
        type_at(preview, built.indexOf(u'\n') + 1, QStringLiteral("Name: "));
        const QString typed = shown_in(made);
        ASSERT_NE(typed, built);
        EXPECT_TRUE(made.item("Undo")->isEnabled());
        EXPECT_FALSE(made.item("Redo")->isEnabled()) << "nothing to bring back after typing";

        press(preview, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown_in(made), QStringLiteral("X") + built) << "the last burst of typing goes, and only it";
        EXPECT_EQ(static_cast<QTextEdit *>(preview)->textCursor().position(), built.indexOf(u'\n') + 1)
            << "the caret stays where the typing was";
        EXPECT_EQ(made.document->source_string(), text);
        EXPECT_EQ(made.document->undoManager()->undoCount(), steps);
        EXPECT_TRUE(window->isWindowModified()) << "the preview still holds typing";
        EXPECT_TRUE(made.item("Redo")->isEnabled());

        press(preview, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shown_in(made), typed);
        made.item("Undo")->trigger();
        made.item("Undo")->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown_in(made), built);
        EXPECT_EQ(made.document->source_string(), text);
        EXPECT_EQ(made.document->undoManager()->undoCount(), steps);
        EXPECT_FALSE(made.controller->preview_text_controller()->holds_changes());
        EXPECT_EQ(window->isWindowModified(), made.document->isDocumentEdited());
        EXPECT_EQ(made.item("Undo")->isEnabled(), c.gap_before);

        // Nothing of the preview's own is left: the document's history is next.
        press(preview, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(made.document->source_string(), kText);
        EXPECT_EQ(shown_in(made), window_test::preview_text_of(LXTextProcessor::exercise_of(*made.document)));
    }
}
