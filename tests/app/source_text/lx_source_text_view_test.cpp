#include "input_method.hpp"
#include "source_text/lx_source_text_view.hpp"

#include "../window/window_test_support.hpp"
#include "base/lx_document_interface.hpp"
#include "document/lx_kestro_document.hpp"
#include "document/lx_text_undo_bridge.hpp"
#include "editor_fixture.hpp"
#include "formats/lx_color.hpp"
#include "formats/lx_preview_font_style_module.hpp"
#include "grabbed_picture.hpp"
#include "message_capture.hpp"
#include "notice_panels.hpp"
#include "pasted_data.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/foundation/undo_manager.hpp"
#include "source_text/lx_highlighter.hpp"
#include "source_text/lx_source_syntax_highlighter.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "vanishing_mime_data.hpp"
#include "window/lx_editor_window.hpp"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Whether every paragraph of the view's text is set in the source paragraph style.
::testing::AssertionResult every_block_styled(LXSourceTextView *view)
{
    // 2 pt between lines and 1.2 times the font's line height, as Qt measures lines.
    const QTextBlockFormat style =
        LXParagraphStyle{Qt::AlignLeft, 2.0, 1.2}.block_format(LXSourceTextView::default_font());
    int number = 0;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next(), ++number) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.alignment() != Qt::AlignLeft || format.lineHeightType() != QTextBlockFormat::LineDistanceHeight ||
            format.lineHeight() != style.lineHeight() || format.lineHeight() <= 2.0)
            return ::testing::AssertionFailure() << "paragraph " << number << " is not in the source style";
    }
    return ::testing::AssertionSuccess();
}

struct Setting {
    const char *name;
    std::function<QVariant(LXSourceTextView *)> actual;
    QVariant expected;
};

void PrintTo(const Setting &c, std::ostream *os)
{
    *os << c.name;
}

class ViewSettings : public ::testing::TestWithParam<Setting> {};

TEST_P(ViewSettings, HoldOnTheDocumentsOwnText)
{
    Editor editor(QStringLiteral("first line\nsecond _gap_ line\n\nlast"));
    EXPECT_EQ(GetParam().actual(editor.view()), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    SourceTextView, ViewSettings,
    ::testing::Values(
        Setting{"font family", [](auto *v) { return QVariant(v->document()->defaultFont().family()); }, "Geneva"},
        Setting{"font size", [](auto *v) { return QVariant(v->document()->defaultFont().pointSizeF()); }, 14.0},
        Setting{"font weight", [](auto *v) { return QVariant(int(v->document()->defaultFont().weight())); },
                int(QFont::Normal)},
        Setting{"font slant", [](auto *v) { return QVariant(v->document()->defaultFont().italic()); }, false},
        Setting{"typing font",
                [](auto *v) { return QVariant(v->typingAttributes().font == v->document()->defaultFont()); }, true},
        Setting{"typing colour", [](auto *v) { return QVariant(v->typingAttributes().foreground); },
                LXColor::source_text_color()},
        Setting{"text colour", [](auto *v) { return QVariant(v->palette().color(QPalette::Text)); },
                LXColor::source_text_color()},
        Setting{"line spacing",
                [](auto *) { return QVariant(LXSourceTextView::default_paragraph_style().line_spacing); }, 2.0},
        Setting{"line-height multiple",
                [](auto *) { return QVariant(LXSourceTextView::default_paragraph_style().line_height); }, 1.2},
        Setting{"alignment",
                [](auto *) { return QVariant(int(LXSourceTextView::default_paragraph_style().alignment)); },
                int(Qt::AlignLeft)},
        Setting{"preview typing style",
                [](auto *) {
                    return QVariant(LXPreviewFontStyleModule::source_paragraph_style() ==
                                    LXSourceTextView::default_paragraph_style());
                },
                true},
        Setting{"every paragraph styled", [](auto *v) { return QVariant(bool(every_block_styled(v))); }, true},
        Setting{"inset", [](auto *v) { return QVariant(v->float_inset()); }, 32.0},
        Setting{"inset on every side",
                [](auto *v) {
                    const QMargins m = v->text_margins();
                    const int i = v->inset_pixels();
                    return QVariant(m == QMargins(i, i, i, i) && i == qRound(32.0 * v->logicalDpiY() / 72.0));
                },
                true},
        Setting{"no document margin", [](auto *v) { return QVariant(v->document()->documentMargin()); }, 4.0},
        Setting{"tag", [](auto *v) { return QVariant(v->tag()); }, 1},
        Setting{"accessibility label", [](auto *v) { return QVariant(v->accessibleName()); }, "Source"},
        Setting{"plain text", [](auto *v) { return QVariant(v->acceptRichText()); }, false}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(SourceTextView, ConfiguringTwiceKeepsOneGapItemAtTheTop)
{
    Editor editor(QStringLiteral("text"));
    editor.view()->configure();
    editor.view()->configure();
    std::unique_ptr<QMenu> menu(editor.view()->create_context_menu(QPoint(1, 1)));
    int gap_items = 0;
    for (const QAction *action : menu->actions())
        gap_items += action->objectName() == QStringLiteral("add_gap");
    EXPECT_EQ(gap_items, 1);
    EXPECT_EQ(menu->actions().first()->objectName(), QStringLiteral("add_gap"));
}

// The shown part of the text runs from where the caret goes at the viewport's top left corner to
// the end of the paragraph that the bottom right corner finds, wherever the view is scrolled to
// and however far QTextDocument's lazy layout has got.
TEST(SourceTextView, VisibleRangeIsWhatTheViewportShows)
{
    QString text;
    for (int line = 0; line < 600; ++line)
        text += QStringLiteral("line %1 of a text long enough to scroll\n").arg(line);
    Editor editor(text);
    LXSourceTextView *view = editor.view();
    view->resize(400, 300);
    view->show();
    QAbstractTextDocumentLayout *layout = view->document()->documentLayout();
    for (const double fraction : {0.0, 0.3, 0.6}) {
        QScrollBar *bar = view->verticalScrollBar();
        bar->setValue(int(bar->maximum() * fraction));
        const platform::TextRange before_layout = LXHighlighter::visible_range(view);
        layout->blockBoundingRect(view->document()->lastBlock());  // lays the text out to its end
        const QRect area = view->viewport()->rect();
        const int top = view->cursorForPosition(area.topLeft()).position();
        QTextBlock last = view->document()->findBlock(view->cursorForPosition(area.bottomRight()).position());
        // A bottom edge between two paragraphs finds the one below, of which nothing is shown.
        if (layout->blockBoundingRect(last).top() >= bar->value() + area.height())
            last = last.previous();
        const platform::TextRange shown = LXHighlighter::visible_range(view);
        EXPECT_EQ(shown.location, top) << "scrolled to " << fraction;
        EXPECT_EQ(shown.end(), last.position() + last.length() - 1) << "scrolled to " << fraction;
        EXPECT_GT(shown.length, 0) << "scrolled to " << fraction;
        EXPECT_EQ(before_layout.location, shown.location) << "scrolled to " << fraction;
        EXPECT_EQ(before_layout.length, shown.length) << "scrolled to " << fraction;
    }
}

// A marker typed at the top re-pairs every gap below it; what the view shows after scrolling down
// is coloured as in an editor that opened the edited text there.
TEST(SourceTextView, ScrollingAfterAnEditShowsTheTextColouredAfresh)
{
    QString text;
    for (int line = 0; line < 600; ++line)
        text += QStringLiteral("a _gap_ in line %1 [hint] _x_\n").arg(line);
    auto scrolled_to_end = [](LXSourceTextView *view) {
        view->resize(400, 300);
        view->show();
        QCoreApplication::processEvents();
        // The scroll range grows as the lazy layout reaches further down.
        QScrollBar *bar = view->verticalScrollBar();
        for (int round = 0; round < 20 && (round == 0 || bar->value() < bar->maximum()); ++round) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
    };
    Editor edited(text);
    edited.view()->resize(400, 300);
    edited.view()->show();
    QCoreApplication::processEvents();
    // The highlighter follows the view as it is shown now, not as it was before it was shown.
    edited.controller.syntax_highlighter()->attach_view(edited.view());
    QTextCursor(edited.view()->document()).insertText(QStringLiteral("_"));
    ASSERT_GT(edited.controller.syntax_highlighter()->stale_range().length, 0);  // far text waits
    scrolled_to_end(edited.view());

    Editor fresh(QStringLiteral("_") + text);
    scrolled_to_end(fresh.view());
    const platform::TextRange shown = LXHighlighter::visible_range(edited.view());
    ASSERT_GT(shown.location, text.size() / 2);
    int compared = 0;
    for (QTextBlock block = edited.view()->document()->findBlock(int(shown.location)),
                    other = fresh.view()->document()->findBlock(int(shown.location));
         block.isValid() && block.position() <= shown.end(); block = block.next(), other = other.next(), ++compared) {
        if (!other.text().isEmpty())
            EXPECT_FALSE(other.layout()->formats().isEmpty()) << "line " << other.blockNumber();
        EXPECT_EQ(block.layout()->formats(), other.layout()->formats()) << "line " << block.blockNumber();
    }
    EXPECT_GT(compared, 3);
}

TEST(SourceTextView, ResizeToContentFitsTheVisibleWidth)
{
    LXSourceTextView alone;
    alone.resize_to_content();
    EXPECT_FALSE(alone.text_container_size().isValid());  // no scroll view: nothing happens

    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    scroll.viewport()->resize(600, 400);
    auto *view = new LXSourceTextView;
    scroll.setWidget(view);  // entering the scroll view fits it
    const QSizeF visible = view->parentWidget()->size();
    constexpr double unbounded = std::numeric_limits<double>::max();
    EXPECT_EQ(view->text_container_size(), QSizeF(visible.width() - view->inset_pixels(), unbounded));
    EXPECT_EQ(view->max_size(), QSizeF(visible.width(), unbounded));
    EXPECT_EQ(view->lineWrapMode(), QTextEdit::WidgetWidth);

    // Back in the scroll view after another view stood there, it fits the width it finds then.
    scroll.takeWidget();
    view->setParent(nullptr);
    scroll.viewport()->resize(700, 400);
    scroll.setWidget(view);
    EXPECT_EQ(view->max_size().width(), view->parentWidget()->width());
    EXPECT_EQ(view->text_container_size().width(), view->parentWidget()->width() - view->inset_pixels());
}

// ---- the view on a real document in a window ----

class SourceViewOnDocument : public ::testing::Test {
protected:
    window_test::DelegateScope delegate_scope;
    window_test::MainMenuScope menu_scope;
};

TEST_F(SourceViewOnDocument, SettingsRecordNothingAndTheFirstUndoGivesBackTheOpenedText)
{
    const QString opened = QStringLiteral("Erste Zeile mit _Lücke_\r\nzweite Zeile\r\n\r\nletzte");
    window_test::WindowedDocument made(opened, &delegate_scope.delegate);
    LXKestroDocument &document = *made.document;
    LXSourceTextView *view = made.controller->src_text_controller()->view();
    QCoreApplication::processEvents();
    platform::UndoManager &history = *document.undoManager();
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(history.canUndo());
    EXPECT_TRUE(every_block_styled(view));

    // Configuring again (as each hand-over of a text does) records nothing either.
    view->configure();
    QCoreApplication::processEvents();
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(history.canUndo());

    QTextCursor cursor = view->textCursor();
    cursor.setPosition(5);
    view->setTextCursor(cursor);
    QTest::keyClick(view, Qt::Key_X);
    QTest::keyClick(view, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_TRUE(every_block_styled(view));  // the new paragraph takes the style of its neighbour
    history.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(document.text_storage()->string(), opened);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(history.canUndo());
}

// Every Return breaks a paragraph, on an empty line too (where rich text would only end a list),
// and the new one takes the style of the one it splits.
TEST_F(SourceViewOnDocument, ReturnOnAnEmptyLineBreaksAParagraph)
{
    struct Case {
        const char *name;
        QString text;
        int caret;
        int returns;
        QString expected;
    };
    const Case cases[] = {
        {"empty line between two", QStringLiteral("one\n\ntwo"), 4, 1, QStringLiteral("one\n\n\ntwo")},
        {"empty last line", QStringLiteral("one\n"), 4, 1, QStringLiteral("one\n\n")},
        {"twice on an empty line", QStringLiteral("one\n\ntwo"), 4, 2, QStringLiteral("one\n\n\n\ntwo")},
        {"in a word", QStringLiteral("one"), 1, 1, QStringLiteral("o\nne")},
    };
    for (const Case &tried : cases) {
        window_test::WindowedDocument made(tried.text, &delegate_scope.delegate);
        LXSourceTextView *view = made.controller->src_text_controller()->view();
        QCoreApplication::processEvents();
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(tried.caret);
        view->setTextCursor(cursor);
        for (int i = 0; i < tried.returns; ++i)
            QTest::keyClick(view, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(made.document->text_storage()->string(), tried.expected) << tried.name;
        EXPECT_EQ(view->textCursor().position(), tried.caret + tried.returns) << tried.name;
        EXPECT_TRUE(every_block_styled(view)) << tried.name;
    }
}

TEST_F(SourceViewOnDocument, WholeTextReplacementGetsTheStyleBackWithoutAStep)
{
    window_test::WindowedDocument made(QStringLiteral("one\ntwo"), &delegate_scope.delegate);
    LXKestroDocument &document = *made.document;
    LXSourceTextView *view = made.controller->src_text_controller()->view();
    // Loading a text (as a revert does) and replacing it unrecorded (as an n-th word preview does).
    document.setString(QStringLiteral("three\r\nfour\r\nfive"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(every_block_styled(view));
    document.set_source_string(QStringLiteral("six\nseven\neight"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(every_block_styled(view));
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("six\r\nseven\r\neight"));
}

// Each paragraph runs in the direction of its first strong letter, left to right without one,
// whether the text came so or an edit brought right-to-left letters into a text that had none.
::testing::AssertionResult paragraphs_follow_their_letters(const QTextDocument *text)
{
    int number = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next(), ++number) {
        Qt::LayoutDirection expected = Qt::LeftToRight;
        for (const QChar c : block.text()) {
            const QChar::Direction direction = c.direction();
            if (direction == QChar::DirL)
                break;
            if (direction == QChar::DirR || direction == QChar::DirAL) {
                expected = Qt::RightToLeft;
                break;
            }
        }
        if (block.textDirection() != expected)
            return ::testing::AssertionFailure()
                   << "paragraph " << number << " (" << block.text().toStdString() << ") runs the wrong way";
    }
    return ::testing::AssertionSuccess();
}

TEST(SourceTextView, ParagraphsRunInTheDirectionOfTheirLetters)
{
    struct Case {
        const char *name;
        QString text;
        int position;  // where `typed` goes in, one key at a time; none when negative
        QString typed;
    };
    const Case cases[] = {
        {"left to right only", QStringLiteral("one _two_\n\n12 three"), -1, {}},
        {"Hebrew and Arabic paragraphs",
         QStringLiteral("\u05E9\u05DC\u05D5\u05DD\nabc\n\u0645\u0631\u062D\u0628\u0627 ok"),
         -1,
         {}},
        {"Hebrew typed into an empty paragraph", QStringLiteral("abc\n\ndef"), 4, QStringLiteral("\u05E9\u05DC")},
        {"Arabic typed before digits", QStringLiteral("abc\n12"), 4, QStringLiteral("\u0645")},
        {"Latin typed into a Hebrew text", QStringLiteral("\u05E9\u05DC\n"), 3, QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        Editor editor(c.text);
        editor.settle();
        if (c.position >= 0) {
            QTextCursor caret = editor.view()->textCursor();
            caret.setPosition(c.position);
            editor.view()->setTextCursor(caret);
            for (const QChar letter : c.typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
                QCoreApplication::sendEvent(editor.view(), &press);
            }
            editor.settle();
        }
        EXPECT_TRUE(paragraphs_follow_their_letters(editor.view()->document())) << c.name;
    }
    // A text without right-to-left letters spares Qt finding each paragraph's direction anew.
    // Loading reports the whole text with the paragraph end that closes it: looking there for
    // right-to-left letters must not reach past it.
    MessageCapture capture;
    Editor latin(QStringLiteral("one\ntwo"));
    EXPECT_EQ(latin.view()->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
    const QString messages = capture.messages().join(u'\n');
    EXPECT_FALSE(messages.contains(QStringLiteral("out of range"))) << messages.toStdString();
}

TEST(SourceTextView, CaretHookAsksForTintsOnlyAtNewPlaces)
{
    Editor editor(QStringLiteral("a _house_ and a house"));
    LXSourceTextView *view = editor.view();
    auto place = [view](int position) {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(position);
        view->setTextCursor(cursor);
    };
    // Each step: where the caret goes, and where the last refresh was after it.
    struct Step {
        int position;
        int last;
    };
    const int end = view->document()->characterCount() - 1;
    const Step steps[] = {{4, 4}, {end, end}, {4, 4}, {0, 0}, {4, 4}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.position);
        place(step.position);
        // The controller's hook has run for the move; asking again at the same place gives nothing.
        EXPECT_FALSE(view->take_caret_refresh());
        EXPECT_EQ(view->last_cursor_loc(), step.last);
    }
    Editor empty(QString{});
    EXPECT_FALSE(empty.view()->last_cursor_loc().has_value());
    EXPECT_TRUE(empty.view()->take_caret_refresh());
    EXPECT_FALSE(empty.view()->take_caret_refresh());
}

// The label follows the language the program runs in.
TEST(SourceTextView, AccessibilityLabelIsLocalised)
{
    const QString language = platform::Bundle::main().language();
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    LXSourceTextView view;
    EXPECT_EQ(view.accessibilityLabel(), QStringLiteral("Ausgangstext"));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Ausgangstext"));
    platform::Bundle::main().setLanguage(language);
}

// The context menu speaks the program's language, its keys included, in the Edit menu's words.
TEST(SourceTextView, GermanContextMenuIsGermanThroughout)
{
    const QString language = platform::Bundle::main().language();
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    Editor editor(QStringLiteral("text"));
    editor.view()->selectAll();
    std::unique_ptr<QMenu> menu(editor.view()->create_context_menu(QPoint(1, 1)));
    platform::Bundle::main().setLanguage(language);
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items << action->text();  // the keys after a tab
    }
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Auswahl in Lücke verwandeln\tStrg+G"), QStringLiteral("Rückgängig\tStrg+Z"),
                           QStringLiteral("Wiederherstellen\tStrg+Umschalt+Z"), QStringLiteral("Ausschneiden\tStrg+X"),
                           QStringLiteral("Kopieren\tStrg+C"), QStringLiteral("Einfügen\tStrg+V"),
                           QStringLiteral("Einfügen und Stil anpassen\tStrg+Alt+Umschalt+V"), QStringLiteral("Löschen"),
                           QStringLiteral("Alles auswählen\tStrg+A")}));
}

// The editor as a person sees it, in English and German, with the caret in the first gap: the
// gaps in the gap colour, the hint in its own, and the other occurrence of the caret's gap word on
// the repeat tint. Pictures are written when KESTRO_SHOTS_DIR names a folder.
TEST_F(SourceViewOnDocument, EditorScreenshotsInEnglishAndGerman)
{
    const KeptLanguage kept;
    struct Scene {
        const char *code;
        QString text;
        QString gap, hint;
    };
    const Scene scenes[] = {
        {"en",
         QStringLiteral("The _cat_ sat on the _mat_ and looked at the birds in the old garden behind the house.\nA "
                        "second paragraph with a _gap [hint]_ here, and a cat again."),
         QStringLiteral("_cat_"), QStringLiteral("[hint]")},
        {"de",
         QStringLiteral("Die _Katze_ saß auf der _Matte_ und sah den Vögeln im alten Garten hinter dem Haus zu.\nEin "
                        "zweiter Absatz mit einer _Lücke [Hinweis]_ und noch einmal der Katze."),
         QStringLiteral("_Katze_"), QStringLiteral("[Hinweis]")},
    };
    for (const Scene &scene : scenes) {
        platform::Bundle::main().setLanguage(scene.code);
        window_test::WindowedDocument made(scene.text, &delegate_scope.delegate);
        LXEditorWindow *window = made.controller->window();
        window->resize(960, 640);
        window->content_view()->layout()->activate();
        QCoreApplication::processEvents();
        LXSourceTextView *view = made.controller->src_text_controller()->view();
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(6);
        view->setTextCursor(cursor);
        QCoreApplication::processEvents();
        picture::grab(window, QStringLiteral("editor-%1").arg(scene.code));
        const QImage image = picture::grab(view, QStringLiteral("editor-view-%1").arg(scene.code));
        EXPECT_GT(picture::colour_count(image), 8) << scene.code;

        // The characters [from, from + length) of one line, in the picture's coordinates.
        const auto area = [&](qsizetype from, qsizetype length) {
            QTextCursor at(view->document());
            at.setPosition(int(from));
            const QRect start = view->cursorRect(at);
            at.setPosition(int(from + length));
            return QRect(start.topLeft(), view->cursorRect(at).bottomLeft()).translated(view->viewport()->pos());
        };
        const QRect gap = area(scene.text.indexOf(scene.gap), scene.gap.size());
        const QRect hint = area(scene.text.indexOf(scene.hint), scene.hint.size());
        const QString word = scene.gap.mid(1, scene.gap.size() - 2);
        const QRect repeat = area(scene.text.lastIndexOf(word), word.size());
        EXPECT_GT(picture::pixels_of(image, LXColor::gap_source_color(), gap), 20) << scene.code;
        EXPECT_GT(picture::pixels_of(image, LXColor::gap_source_hint_color(), hint), 20) << scene.code;
        EXPECT_GT(picture::pixels_of(image, LXColor::gap_repeat_bgcolor(), repeat, 4),
                  repeat.width() * repeat.height() / 3)
            << scene.code;
    }
}

}  // namespace

// ---- the longest text ----

namespace {

struct Insertion {
    const char *name;
    int selected;  // characters selected at the end of the text
    std::function<void(LXSourceTextView *)> insert;
    bool admitted;
};

void paste(LXSourceTextView *view, const QString &text)
{
    QApplication::clipboard()->setText(text);
    view->paste();
}

// Edit ▸ Paste and Match Style, as the menu sends it along the view's chain.
void paste_matching_style(LXSourceTextView *view, const QString &text)
{
    QApplication::clipboard()->setText(text);
    platform::sendActionAlongChain(QStringLiteral("pasteAsPlainText:"), nullptr, view);
}

}  // namespace

TEST(SourceTextView, NoInsertionMakesTheTextLongerThanADocumentHolds)
{
    constexpr qsizetype LIMIT = LXDocumentInterface::MAX_TEXT_LENGTH;
    const Insertion cases[] = {
        {"a letter typed", 0, [](auto *view) { QTest::keyClick(view, Qt::Key_A); }, false},
        {"a letter typed over one", 1, [](auto *view) { QTest::keyClick(view, Qt::Key_A); }, true},
        {"a line break typed", 0, [](auto *view) { QTest::keyClick(view, Qt::Key_Return); }, false},
        {"a letter from the input method", 0, [](auto *view) { commit_input_method_text(view, QStringLiteral("ü")); },
         false},
        {"two letters pasted over two", 2, [](auto *view) { paste(view, QStringLiteral("ab")); }, true},
        {"three letters pasted over two", 2, [](auto *view) { paste(view, QStringLiteral("abc")); }, false},
        {"three letters pasted matching the style over two", 2,
         [](auto *view) { paste_matching_style(view, QStringLiteral("abc")); }, false},
        {"two lines with a Windows line end pasted over three", 3,
         [](auto *view) { paste(view, QStringLiteral("a\r\nb")); }, true},
        {"the three letters of HTML alone pasted over two", 2,
         [](auto *view) {
             QApplication::clipboard()->setMimeData(with_html(QStringLiteral("<b>abc</b>")));
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         },
         false},
    };
    // A text at the limit, in lines.
    const QString line = QStringLiteral("Zeile für Zeile\n");
    QString full = line.repeated(LIMIT / line.size());
    full += QString(LIMIT % line.size(), u'x');
    Editor editor(full);
    for (const Insertion &insertion : cases) {
        SCOPED_TRACE(insertion.name);
        editor.document.setString(full);
        editor.select(int(LIMIT - insertion.selected), int(LIMIT));
        NoticePanels panels;
        insertion.insert(editor.view());
        editor.settle();
        const QString after = editor.document.source_string();
        if (insertion.admitted) {
            EXPECT_TRUE(after != full);
            EXPECT_EQ(after.size(), LIMIT);
            EXPECT_TRUE(panels.notices.isEmpty());
        } else {
            EXPECT_TRUE(after == full) << "the text is " << after.size() << " characters long";
            ASSERT_EQ(panels.notices.size(), 1);
            EXPECT_TRUE(panels.notices[0].contains(QString::number(LIMIT))) << panels.notices[0].toStdString();
        }
    }
}

// A key held with Ctrl or Alt is a command, not typing, at the longest text too: Select All
// selects, and a letter held with Alt types nothing over the selection and brings no notice (a
// test's keys carry their letter, Ctrl+A an "a").
TEST(SourceTextView, KeysHeldWithCtrlOrAltAreNoTypingAtTheLongestText)
{
    const QString full(LXDocumentInterface::MAX_TEXT_LENGTH, u'x');
    Editor editor(full);
    editor.select(0, 0);
    NoticePanels panels;
    QTest::keyClick(editor.view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor.view(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(editor.view(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    editor.settle();
    EXPECT_TRUE(editor.document.source_string() == full)
        << "the text is " << editor.document.source_string().size() << " characters long";
    EXPECT_EQ(editor.view()->textCursor().selectedText().size(), full.size());
    EXPECT_TRUE(panels.notices.isEmpty());
}

// ---- pasting and dropping ----

// HTML alone that the parser cannot read within its bounds (nested beyond the time its parse is
// given) brings nothing, and the notice says so.
TEST(SourceTextView, HtmlAloneThatCannotBeReadBringsNothingWithANotice)
{
    Editor editor(QStringLiteral("Der Text."));
    editor.view()->moveCursor(QTextCursor::End);
    NoticePanels panels;
    QApplication::clipboard()->setMimeData(with_html(QStringLiteral("<div>").repeated(100000) + u'x'));
    QTest::keyClick(editor.view(), Qt::Key_V, Qt::ControlModifier);
    editor.settle();
    EXPECT_EQ(editor.text(), QStringLiteral("Der Text."));
    ASSERT_EQ(panels.notices.size(), 1);
    EXPECT_TRUE(panels.notices[0].startsWith(QStringLiteral("The HTML cannot be read.")))
        << panels.notices[0].toStdString();
}

namespace {

struct PastedData {
    const char *name;
    std::function<QMimeData *()> make;
    QString brings;  // what it puts into the text
};

QMimeData *with_picture()
{
    auto *data = new QMimeData;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    data->setImageData(picture);
    return data;
}

struct InsertionWay {
    const char *name;
    std::function<void(LXSourceTextView *, QMimeData *)> insert;  // takes the data
};

// A drag from another program that enters the view and drops at its bottom right corner.
void drop(LXSourceTextView *view, QMimeData *data)
{
    const std::unique_ptr<QMimeData> dropped(data);
    QWidget *target = view->viewport();
    const QPoint corner(target->width() - 1, target->height() - 1);
    QDragEnterEvent enter(corner, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent event(corner, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// `after` is `before` with `brought` put in at one place.
::testing::AssertionResult brought_in(const QString &before, const QString &after, const QString &brought)
{
    const qsizetype at = brought.isEmpty() ? 0 : after.indexOf(brought);
    if (at < 0 || after.size() != before.size() + brought.size() ||
        after.left(at) + after.mid(at + brought.size()) != before)
        return ::testing::AssertionFailure() << "the text is \"" << after.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace

// Whatever the clipboard or a drop holds, its text comes in once, as plain paragraphs in the typing
// attributes and one undo step, or nothing comes in and no step is made. The data is not touched
// after its text is read: data gone during the read crashed Qt's own insertion.
TEST(SourceTextView, PasteAndDropReadTheDataOnceAndBringPlainTextOrNothing)
{
    const PastedData kinds[] = {
        {"plain text with Windows and old Mac line ends", [] { return with_text("eins\r\nzwei\rdrei"); },
         "eins\nzwei\ndrei"},
        {"rich text", [] { return with_html("<b>fett</b> <i>schräg</i>", "fett schräg"); }, "fett schräg"},
        {"HTML alone", [] { return with_html("<p><b>fett</b></p><p>und <i>mehr</i></p>"); }, "fett\n\nund mehr"},
        {"a picture", with_picture, ""},
        {"nothing", [] { return new QMimeData; }, ""},
        {"data gone while its text is read", [] { return new VanishingData("weg"); }, "weg"},
    };
    const InsertionWay ways[] = {
        {"Ctrl+V",
         [](LXSourceTextView *view, QMimeData *data) {
             QApplication::clipboard()->setMimeData(data);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         }},
        {"Paste and Match Style",
         [](LXSourceTextView *view, QMimeData *data) {
             QApplication::clipboard()->setMimeData(data);
             platform::sendActionAlongChain(QStringLiteral("pasteAsPlainText:"), nullptr, view);
         }},
        {"drop", drop},
    };
    const QString before = QStringLiteral("Der Text. ");
    for (const InsertionWay &way : ways) {
        for (const PastedData &kind : kinds) {
            SCOPED_TRACE(std::string(way.name) + ", " + kind.name);
            Editor editor(before);
            editor.view()->resize(400, 300);
            editor.view()->moveCursor(QTextCursor::End);
            way.insert(editor.view(), kind.make());
            editor.settle();
            const QString after = editor.text();
            EXPECT_TRUE(brought_in(before, after, kind.brings));
            EXPECT_EQ(editor.view()->document()->blockCount(), 1 + kind.brings.count(u'\n'));
            for (int at = 0; at < after.size(); ++at) {
                QTextCursor cursor(editor.view()->document());
                cursor.setPosition(at + 1);
                ASSERT_TRUE(cursor.charFormat().properties().isEmpty()) << "a format of its own at " << at;
            }
            platform::UndoManager *history = editor.document.undoManager();
            ASSERT_EQ(history->canUndo(), !kind.brings.isEmpty());
            if (kind.brings.isEmpty())
                continue;
            history->undo();
            EXPECT_EQ(editor.text(), before);
            EXPECT_FALSE(history->canUndo());
        }
    }
}
