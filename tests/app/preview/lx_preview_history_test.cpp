// Undo and Redo in the preview, as the Edit menu sends them: what was taken back and brought back
// is where it was, and so is the caret.

#include "pasted_data.hpp"
#include "platform/app/action_dispatch.hpp"
#include "preview/lx_preview_textview_controller.hpp"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

void edit_menu(LXPreviewTextview *view, const char *command)
{
    platform::sendActionAlongChain(QString::fromLatin1(command), nullptr, view);
}

}  // namespace

// After Undo and Redo the caret stands where the edit brought back left it, so that the next key
// goes there: after the line typed at the sheet's top ("Name: Anna" and Return, before the first
// paragraph), not at the start of the paragraph after it; after what was typed at the key's end;
// after what was pasted.
TEST(PreviewHistory, RedoLeavesTheCaretWhereTheEditBroughtBackLeftIt)
{
    struct Case {
        const char *name;
        int place;  // the caret's position, -1 for the end
        std::function<void(LXPreviewTextview *)> edit;
        QString result;  // the text, an "X" typed after the Redo
    };
    const Case cases[] = {
        {"a line typed at the top", 0,
         [](LXPreviewTextview *view) {
             QTest::keyClicks(view, QStringLiteral("Name: Anna"));
             QTest::keyClick(view, Qt::Key_Return);
         },
         "Aufgabe\n\nName: Anna\nXDer erste Absatz.\nDer zweite.\n\nLösung"},
        {"a line typed at the key's end", -1,
         [](LXPreviewTextview *view) {
             QTest::keyClicks(view, QStringLiteral(" Name: Anna"));
             QTest::keyClick(view, Qt::Key_Return);
         },
         "Aufgabe\n\nDer erste Absatz.\nDer zweite.\n\nLösung Name: Anna\nX"},
        {"a line typed before the key's last line", -2,
         [](LXPreviewTextview *view) {
             QTest::keyClicks(view, QStringLiteral("Name: Anna"));
             QTest::keyClick(view, Qt::Key_Return);
         },
         "Aufgabe\n\nDer erste Absatz.\nDer zweite.\n\nName: Anna\nXLösung"},
        {"paragraphs pasted at the top", 0,
         [](LXPreviewTextview *view) {
             QApplication::clipboard()->setMimeData(with_html(QStringLiteral("<p>Eins</p><p>Zwei</p>")));
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         },
         "Aufgabe\n\nEins\nZweiX\nDer erste Absatz.\nDer zweite.\n\nLösung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LXPreviewTextviewController controller;
        controller.setString(
            {{"task_text", "Aufgabe"}, {"gap_text", "Der erste Absatz.\nDer zweite."}, {"key", "Lösung"}});
        LXPreviewTextview *view = controller.view();
        QTextDocument *text = view->document();
        QTextCursor caret(text);
        caret.setPosition(c.place == -1   ? text->characterCount() - 1
                          : c.place == -2 ? text->lastBlock().position()
                                          : int(text->toPlainText().indexOf("Der erste")));
        view->setTextCursor(caret);
        c.edit(view);
        const int after_edit = view->textCursor().position();
        const QString edited = text->toPlainText();
        edit_menu(view, "undo:");
        edit_menu(view, "redo:");
        EXPECT_EQ(text->toPlainText(), edited);
        EXPECT_EQ(view->textCursor().position(), after_edit);
        QTest::keyClicks(view, QStringLiteral("X"));
        EXPECT_EQ(text->toPlainText(), c.result);
    }
}
