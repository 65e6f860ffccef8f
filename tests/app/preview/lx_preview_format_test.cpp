// The Format menu on the preview: its items reach the preview while the preview has the focus,
// through the window's own menu bar as a person uses it, and change the selected text there.
#include "../shell/info_bundle.hpp"
#include "../window/window_test_support.hpp"
#include "platform/app/menu_bar.hpp"
#include "preview/lx_preview_textview.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "shell/app_delegate.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "window/lx_editor_window.hpp"

#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral("Die Katze schläft auf dem _Sofa_ und träumt.");

// Every item of the Format menu that acts on text, by its path below "Format".
const QList<QStringList> kFormatItems = {
    {"Font", "Show Fonts"}, {"Font", "Bold"},        {"Font", "Italic"},     {"Font", "Underline"},
    {"Font", "Bigger"},     {"Font", "Smaller"},     {"Text", "Align Left"}, {"Text", "Center"},
    {"Text", "Justify"},    {"Text", "Align Right"}, {"Text", "Copy Ruler"},
};

class PreviewFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        made = std::make_unique<WindowedDocument>(kText, &delegate_scope.delegate);
        made->controller->change_view_mode(LXViewMode::Preview);
        preview()->setFocus();
    }
    void TearDown() override { made.reset(); }

    LXPreviewTextview *preview() const { return made->controller->preview_text_controller()->view(); }
    platform::MenuBar *bar() const { return platform::MenuBar::of(made->controller->window()); }
    QAction *item(const QStringList &path) const { return bar()->item(QStringList{"Format"} + path); }

    // Selects the word in the preview; its start.
    int select(const QString &word) const
    {
        const QTextCursor found = preview()->document()->find(word);
        EXPECT_FALSE(found.isNull()) << word.toStdString();
        preview()->setTextCursor(found);
        return found.selectionStart();
    }
    // The character format of the character at the position, and its paragraph's format.
    QTextCharFormat char_format(int position) const
    {
        QTextCursor cursor(preview()->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    QTextBlockFormat block_format(int position) const
    {
        return preview()->document()->findBlock(position).blockFormat();
    }

    InfoBundle info{QStringLiteral("CFBundleName=Kestro\n")};
    DelegateScope delegate_scope;
    MainMenuScope menu_scope{AppDelegate::menu_description(info.bundle())};
    std::unique_ptr<WindowedDocument> made;
};

TEST_F(PreviewFormatTest, ItemsAreEnabledOnlyWhileThePreviewHasTheFocus)
{
    const auto enabled = [&](const QStringList &path) {
        bar()->updateEnabledStates();
        QAction *found = item(path);
        EXPECT_NE(found, nullptr) << path.join('/').toStdString();
        return found && found->isEnabled();
    };
    for (const QStringList &path : kFormatItems)
        EXPECT_TRUE(enabled(path)) << path.join('/').toStdString();
    // The preview shows no ruler; Paste Ruler waits for a ruler copied.
    EXPECT_FALSE(enabled({"Text", "Show Ruler"}));
    EXPECT_EQ(enabled({"Text", "Paste Ruler"}), LXPreviewTextview::copied_ruler().has_value());
    item({"Text", "Copy Ruler"})->trigger();
    EXPECT_TRUE(enabled({"Text", "Paste Ruler"}));

    // A control of the sidebar has the focus: nothing to format.
    made->controller->sidebar_view()->setFocus();
    for (const QStringList &path : kFormatItems + QList<QStringList>{{"Text", "Paste Ruler"}})
        EXPECT_FALSE(enabled(path)) << "sidebar: " << path.join('/').toStdString();

    // The plain-text source.
    made->controller->change_view_mode(LXViewMode::Source);
    for (const QStringList &path : kFormatItems + QList<QStringList>{{"Text", "Paste Ruler"}})
        EXPECT_FALSE(enabled(path)) << "source: " << path.join('/').toStdString();
    EXPECT_FALSE(enabled({"Text", "Show Ruler"}));
}

TEST_F(PreviewFormatTest, EachItemChangesTheSelectedWordAndNothingElse)
{
    struct Case {
        QStringList path;
        std::function<bool(const QTextCharFormat &, const QTextBlockFormat &)> changed;
    };
    const QList<Case> cases = {
        {{"Font", "Bold"}, [](auto &c, auto &) { return c.fontWeight() == QFont::Bold; }},
        {{"Font", "Italic"}, [](auto &c, auto &) { return c.fontItalic(); }},
        {{"Font", "Underline"}, [](auto &c, auto &) { return c.fontUnderline(); }},
        {{"Font", "Bigger"}, [](auto &c, auto &) { return c.fontPointSize() == 12.0; }},
        {{"Font", "Smaller"}, [](auto &c, auto &) { return c.fontPointSize() == 10.0; }},
        {{"Text", "Center"}, [](auto &, auto &b) { return b.alignment() == Qt::AlignHCenter; }},
        {{"Text", "Justify"}, [](auto &, auto &b) { return b.alignment() == Qt::AlignJustify; }},
        {{"Text", "Align Right"}, [](auto &, auto &b) { return b.alignment() == Qt::AlignRight; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.join('/').toStdString());
        // A fresh preview for each item.
        made->document->setString(kText + QLatin1Char(' ') + c.path.last());
        made->controller->regenerate_preview();
        const int katze = select(QStringLiteral("Katze"));
        const int traeumt = preview()->document()->find(QString::fromUtf8("träumt")).selectionStart();
        ASSERT_GT(traeumt, katze);
        const QTextCharFormat before = char_format(katze);
        ASSERT_EQ(before.fontPointSize(), 11.0);
        ASSERT_FALSE(c.changed(before, block_format(katze)));
        item(c.path)->trigger();
        EXPECT_TRUE(c.changed(char_format(katze), block_format(katze)));
        EXPECT_TRUE(c.changed(char_format(katze + 4), block_format(katze)));
        if (c.path.first() == QLatin1String("Font")) {
            // Only the selection: the word after it keeps its look.
            EXPECT_FALSE(c.changed(char_format(katze + 5), block_format(katze)));
            EXPECT_FALSE(c.changed(char_format(traeumt), block_format(traeumt)));
        }
    }

    // Align Left brings a centred paragraph back.
    const int katze = select(QStringLiteral("Katze"));
    item({"Text", "Center"})->trigger();
    item({"Text", "Align Left"})->trigger();
    EXPECT_EQ(block_format(katze).alignment(), Qt::AlignLeft);
}

TEST_F(PreviewFormatTest, TraitsToggleAndActOnTheWordAtTheCaret)
{
    const int katze = select(QStringLiteral("Katze"));
    // The caret in the word, nothing selected: the whole word.
    QTextCursor caret = preview()->textCursor();
    caret.setPosition(katze + 2);
    preview()->setTextCursor(caret);
    item({"Font", "Bold"})->trigger();
    EXPECT_EQ(char_format(katze).fontWeight(), QFont::Bold);
    EXPECT_EQ(char_format(katze + 4).fontWeight(), QFont::Bold);
    EXPECT_NE(char_format(katze + 5).fontWeight(), QFont::Bold);
    // Italic is a trait of its own: Bold stays.
    item({"Font", "Italic"})->trigger();
    EXPECT_TRUE(char_format(katze).fontItalic());
    EXPECT_EQ(char_format(katze).fontWeight(), QFont::Bold);

    // A selection partly bold becomes bold; all bold, it becomes regular.
    QTextCursor both = preview()->document()->find(QStringLiteral("Katze"));
    both.setPosition(katze + 9, QTextCursor::KeepAnchor);  // "Katze sch"
    preview()->setTextCursor(both);
    item({"Font", "Bold"})->trigger();
    EXPECT_EQ(char_format(katze + 7).fontWeight(), QFont::Bold);
    EXPECT_EQ(char_format(katze).fontWeight(), QFont::Bold);
    item({"Font", "Bold"})->trigger();
    EXPECT_EQ(char_format(katze).fontWeight(), QFont::Normal);
    EXPECT_EQ(char_format(katze + 7).fontWeight(), QFont::Normal);
    EXPECT_TRUE(char_format(katze).fontItalic());
}

TEST_F(PreviewFormatTest, KeyEquivalentsReachThePreview)
{
    QWidget *window = made->controller->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    preview()->setFocus();
    const int katze = select(QStringLiteral("Katze"));
    QTest::keyClick(preview(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(char_format(katze).fontWeight(), QFont::Bold);
    QTest::keyClick(preview(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(char_format(katze).fontPointSize(), 12.0);
    EXPECT_EQ(preview()->textCursor().selectedText(), QStringLiteral("Katze")) << "the selection stays";
}

namespace {

// What a ruler is of a paragraph's format: its alignment, spacing and indents.
struct Ruler {
    Qt::Alignment alignment;
    qreal top, bottom, left, right, first_line_indent;
    int indent;
    qreal line_height;
    int line_height_type;
    bool operator==(const Ruler &) const = default;
};

Ruler ruler_of(const QTextBlockFormat &format)
{
    return {format.alignment(),  format.topMargin(),   format.bottomMargin(),
            format.leftMargin(), format.rightMargin(), format.textIndent(),
            format.indent(),     format.lineHeight(),  format.lineHeightType()};
}

void PrintTo(const Ruler &ruler, std::ostream *out)
{
    *out << "alignment " << int(ruler.alignment) << ", margins " << ruler.top << "/" << ruler.bottom << "/"
         << ruler.left << "/" << ruler.right << ", first line " << ruler.first_line_indent << ", indent "
         << ruler.indent << ", line height " << ruler.line_height << " (" << ruler.line_height_type << ")";
}

}  // namespace

// Copy Ruler takes the paragraph format at the caret; Paste Ruler gives it to each paragraph the
// selection touches, their text and its look as they were, and to no other paragraph. The ruler
// copied is the program's: the preview of another document takes it too.
TEST_F(PreviewFormatTest, PasteRulerGivesTheSelectedParagraphsTheCopiedParagraphsFormat)
{
    made->document->setString(QStringLiteral("Die _Katze_ schläft.\nDer Hund bellt laut.\nDie Maus ist still."));
    made->controller->regenerate_preview();
    QTextDocument *text = preview()->document();
    const QTextBlock task = text->firstBlock();
    const QTextBlock katze = text->findBlock(text->find(QStringLiteral("schläft")).selectionStart());
    const QTextBlock hund = katze.next();
    const QTextBlock maus = hund.next();
    ASSERT_TRUE(maus.text().startsWith(QStringLiteral("Die Maus"))) << maus.text().toStdString();

    // The task line, centred, is the ruler: it differs from the text's paragraphs.
    QTextCursor caret(task);
    preview()->setTextCursor(caret);
    item({"Text", "Center"})->trigger();
    const Ruler copied = ruler_of(task.blockFormat());
    const Ruler before = ruler_of(maus.blockFormat());
    ASSERT_NE(ruler_of(katze.blockFormat()), copied);
    item({"Text", "Copy Ruler"})->trigger();

    // A selection from within the first text paragraph into the second.
    QTextCursor selection(text);
    selection.setPosition(katze.position() + 5);
    selection.setPosition(hund.position() + 3, QTextCursor::KeepAnchor);
    preview()->setTextCursor(selection);
    const QTextCharFormat look = char_format(katze.position() + 5);
    const QString words = text->toPlainText();
    item({"Text", "Paste Ruler"})->trigger();
    EXPECT_EQ(ruler_of(katze.blockFormat()), copied);
    EXPECT_EQ(ruler_of(hund.blockFormat()), copied);
    EXPECT_EQ(ruler_of(maus.blockFormat()), before);
    EXPECT_EQ(ruler_of(task.blockFormat()), copied);
    EXPECT_EQ(text->toPlainText(), words);
    EXPECT_TRUE(char_format(katze.position() + 5) == look);
    EXPECT_TRUE(made->controller->preview_text_controller()->holds_changes());

    // The preview of another document's window.
    WindowedDocument other(QStringLiteral("Ein _Vogel_ singt."), &delegate_scope.delegate);
    other.controller->change_view_mode(LXViewMode::Preview);
    LXPreviewTextview *view = other.controller->preview_text_controller()->view();
    const QTextBlock vogel =
        view->document()->findBlock(view->document()->find(QStringLiteral("singt")).selectionStart());
    ASSERT_NE(ruler_of(vogel.blockFormat()), copied);
    view->setTextCursor(QTextCursor(vogel));
    view->setFocus();
    platform::MenuBar::of(other.controller->window())->item({"Format", "Text", "Paste Ruler"})->trigger();
    EXPECT_EQ(ruler_of(vogel.blockFormat()), copied);
}

// Walked with the keys (or left with Escape), the menu bar takes the focus from the preview; its
// items still act on the preview.
TEST_F(PreviewFormatTest, AMenuBarWalkedWithTheKeysStillActsOnThePreview)
{
    QMainWindow *window = made->controller->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    preview()->setFocus();
    const int katze = select(QStringLiteral("Katze"));
    window->menuBar()->setFocus(Qt::MenuBarFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), window->menuBar());
    bar()->updateEnabledStates();
    ASSERT_TRUE(item({"Font", "Bold"})->isEnabled());
    item({"Font", "Bold"})->trigger();
    EXPECT_EQ(char_format(katze).fontWeight(), QFont::Bold);
}

TEST_F(PreviewFormatTest, ShowFontsAppliesTheChosenFontToTheSelection)
{
    QList<QFont> offered;
    std::optional<QFont> answer;
    LXPreviewTextview::FontChooser former =
        LXPreviewTextview::install_font_chooser([&](QWidget *, const QFont &initial) {
            offered << initial;
            return answer;
        });
    const int katze = select(QStringLiteral("Katze"));
    item({"Font", "Show Fonts"})->trigger();  // cancelled
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0].pointSizeF(), 11.0) << "the selection's font is offered";
    EXPECT_EQ(char_format(katze).fontPointSize(), 11.0);

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(20);
    chosen.setItalic(true);
    answer = chosen;
    item({"Font", "Show Fonts"})->trigger();
    const QTextCharFormat format = char_format(katze);
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
    EXPECT_EQ(format.fontPointSize(), 20.0);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_EQ(char_format(katze + 5).fontPointSize(), 11.0);
    LXPreviewTextview::install_font_chooser(former);
}

}  // namespace
