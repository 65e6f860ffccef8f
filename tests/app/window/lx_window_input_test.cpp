// What a teacher typing and scrolling in a document window gets, with real key, mouse and wheel
// events: the keys reach the view that shows a caret (a new window's editor, after a mode switch
// the view now shown), the wheel over the sidebar's sliders and pop-ups scrolls the sidebar and
// changes nothing, one drag of a slider is one undo step, and at the window's smallest size every
// control of the sidebar and the preview's far edge can still be reached.

#include "../inspectors/preview_inspectors_support.hpp"
#include "window_test_support.hpp"

#include "linguistics/lx_source_text_config.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "sidebar/lx_sidebar_viewmode_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_scroll_view.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral("The _cat_ sat on the _mat_. The dog ran after the cat.");

// A text long enough for the preview to scroll.
QString long_text()
{
    QString text;
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("Line %1 has a _gap_ in it.\n").arg(i);
    return text;
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    KeptLanguage kept_language_;
    DelegateScope delegate_scope_;
    MainMenuScope menu_scope_;
};

QWidget *editor(const WindowedDocument &made)
{
    return made.controller->src_text_controller()->view();
}

QWidget *preview(const WindowedDocument &made)
{
    return made.controller->preview_text_controller()->view();
}

// Makes the window the active one, as the window system does for the window the user works in:
// only there does a control have the keyboard focus.
void activate(LXEditorWindow *window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Types into whatever has the keyboard focus in the window, as keys typed without a click do.
void type_into_window(LXEditorWindow *window, const QString &keys)
{
    QWidget *focus = window->focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing in the window has the keyboard focus";
    QTest::keyClicks(focus, keys);
}

// ---- the keyboard ----

TEST_F(WindowInputTest, ANewWindowTakesTypingInItsEditor)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    LXEditorWindow *window = made.controller->window();
    EXPECT_EQ(window->focusWidget(), editor(made));
    type_into_window(window, QStringLiteral("Hello "));
    EXPECT_TRUE(made.document->source_string().startsWith(QStringLiteral("Hello The _cat_")))
        << made.document->source_string().toStdString();
}

// Ctrl+R (the menu items' actions) and the mode switch both leave the keys with the view shown:
// the preview scrolls by Page Down, and back in the source the typing goes on in the text. The
// switch is clicked while a sidebar control has the focus, as after setting something up.
TEST_F(WindowInputTest, AfterEachModeSwitchTheViewShownHasTheKeys)
{
    WindowedDocument made(long_text(), &delegate_scope_.delegate);
    LXEditorWindow *window = made.controller->window();
    window->resize(960, 600);
    LXSidebarView *sidebar = made.controller->sidebar_view();
    const std::vector<std::pair<const char *, std::function<void(LXViewMode)>>> switches{
        {"menu",
         [&](LXViewMode mode) {
             made.controller->performAction(mode == LXViewMode::Preview ? QStringLiteral("show_preview_from_menu")
                                                                        : QStringLiteral("show_source_from_menu"),
                                            nullptr);
         }},
        {"mode switch",
         [&](LXViewMode mode) {
             sidebar->side_scroll()->shown_pane()->findChild<LXSliderView *>()->setFocus();
             sidebar->mode_button(view_mode_tag(mode))->click();
         }},
    };
    for (const auto &[how, switch_to] : switches) {
        SCOPED_TRACE(how);
        switch_to(LXViewMode::Preview);
        ASSERT_EQ(made.controller->current_view_mode(), LXViewMode::Preview);
        EXPECT_EQ(window->focusWidget(), preview(made));
        auto *scroller = qobject_cast<QAbstractScrollArea *>(preview(made))->verticalScrollBar();
        scroller->setValue(0);
        ASSERT_NE(window->focusWidget(), nullptr);
        QTest::keyClick(window->focusWidget(), Qt::Key_PageDown);
        EXPECT_GT(scroller->value(), 0) << "Page Down scrolls the preview";

        switch_to(LXViewMode::Source);
        ASSERT_EQ(made.controller->current_view_mode(), LXViewMode::Source);
        EXPECT_EQ(window->focusWidget(), editor(made));
        made.controller->src_text_controller()->view()->moveCursor(QTextCursor::Start);
        const QString before = made.document->source_string();
        type_into_window(window, QStringLiteral("x"));
        EXPECT_EQ(made.document->source_string(), QStringLiteral("x") + before);
    }
}

// Setting the preview mode outside a switch (printing after an earlier switch) takes the
// keys along from the editor to the preview: they must not fall to a control of the sidebar.
TEST_F(WindowInputTest, TheKeysGoAlongWithTheViewThatReplacesTheEditor)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    made.controller->change_view_mode(LXViewMode::Preview);
    made.controller->change_view_mode(LXViewMode::Source);
    ASSERT_EQ(made.controller->window()->focusWidget(), editor(made));
    made.controller->set_view_mode(LXViewMode::Preview);
    made.controller->regenerate_preview();
    ASSERT_EQ(made.controller->current_view_mode(), LXViewMode::Preview);
    EXPECT_EQ(made.controller->window()->focusWidget(), preview(made));
}

// The keyboard leaves the preview: Tab and Shift+Tab move the focus to the sidebar's fields and
// back, and type nothing into the worksheet. The stop before the preview in the focus chain is
// the sidebar's last field; no nameless frame (a scroll view) is a stop on the way.
TEST_F(WindowInputTest, TabMovesTheFocusBetweenThePreviewAndTheSidebar)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    LXEditorWindow *window = made.controller->window();
    activate(window);
    made.controller->change_view_mode(LXViewMode::Preview);
    ASSERT_EQ(window->focusWidget(), preview(made));
    LXSidebarView *sidebar = made.controller->sidebar_view();
    // A field of the sidebar that a screen reader can name, not a frame around fields.
    const auto is_named_sidebar_field = [sidebar](QWidget *widget) {
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(widget);
        return sidebar->isAncestorOf(widget) && item && !item->text(QAccessible::Name).isEmpty();
    };
    const QString shown = made.controller->preview_text_controller()->view()->toPlainText();

    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QWidget *after = window->focusWidget();
    EXPECT_NE(after, preview(made));
    EXPECT_TRUE(is_named_sidebar_field(after)) << "Tab goes to " << after->metaObject()->className();
    EXPECT_EQ(after, sidebar->mode_button(view_mode_tag(LXViewMode::Source))) << "round again to the top";
    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->focusWidget(), preview(made));

    QTest::keyClick(window->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget *before = window->focusWidget();
    EXPECT_TRUE(is_named_sidebar_field(before)) << "Shift+Tab goes to " << before->metaObject()->className();
    EXPECT_TRUE(sidebar->side_scroll()->shown_pane()->isAncestorOf(before)) << "the last field is the pane's";
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), preview(made));

    // Once round: every field of the sidebar once, top to bottom, then the preview.
    QList<QWidget *> round;
    for (int step = 0; step < 200; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        if (window->focusWidget() == preview(made))
            break;
        round << window->focusWidget();
    }
    ASSERT_EQ(window->focusWidget(), preview(made));
    ASSERT_FALSE(round.isEmpty());
    EXPECT_EQ(round.first(), after);
    EXPECT_EQ(round.last(), before);
    EXPECT_EQ(QSet<QWidget *>(round.begin(), round.end()).size(), round.size()) << "a field came twice";

    EXPECT_EQ(made.controller->preview_text_controller()->view()->toPlainText(), shown) << "a tab was typed";
}

// A screen reader names the view shown, in the language of the program's texts, in either mode and
// after any number of switches.
TEST_F(WindowInputTest, TheViewShownKeepsItsAccessibleName)
{
    const struct {
        const char *language;
        QString source;
        QString preview;
    } languages[] = {{"en", QStringLiteral("Source"), QStringLiteral("Preview")},
                     {"de", QStringLiteral("Ausgangstext"), QStringLiteral("Vorschau")}};
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        platform::Bundle::main().setLanguage(QString::fromLatin1(language.language));
        WindowedDocument made(kText, &delegate_scope_.delegate);
        for (const LXViewMode mode : {LXViewMode::Preview, LXViewMode::Source, LXViewMode::Preview}) {
            made.controller->change_view_mode(mode);
            ASSERT_EQ(made.controller->current_view_mode(), mode);
            EXPECT_EQ(editor(made)->accessibleName(), language.source);
            EXPECT_EQ(preview(made)->accessibleName(), language.preview);
        }
    }
}

// The sidebar's switch, the Edit menu's command and the view itself call the source text by one
// name, in either language.
TEST_F(WindowInputTest, TheSwitchTheMenuAndTheViewNameTheSourceTextAlike)
{
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        platform::Bundle::main().setLanguage(QString::fromLatin1(language));
        const MainMenuScope menu;
        WindowedDocument made(kText, &delegate_scope_.delegate);
        const QString name =
            made.controller->sidebar_view()->viewmode_control()->segment(int(LXViewMode::Source))->text();
        EXPECT_EQ(editor(made)->accessibleName(), name);
        QAction *show = made.item("Show Source");
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(show->text().contains(name)) << show->text().toStdString() << " against " << name.toStdString();
    }
}

// ---- the wheel ----

// Every setting of both models, the text and the undo history: what a stray wheel must not change.
struct DocumentState {
    explicit DocumentState(const WindowedDocument &made)
    {
        for (LXConfigModel *model : std::initializer_list<LXConfigModel *>{made.document->text_processing_config(),
                                                                           made.document->source_text_config()}) {
            for (const QString &key : model->keys())
                settings << key << model->value_for_key(key)->value();
        }
        text = made.document->source_string();
        undo_steps = made.document->undoManager()->undoCount();
    }
    bool operator==(const DocumentState &) const = default;

    QVariantList settings;
    QString text;
    int undo_steps = 0;
};

// One notch of the wheel over the widget's middle, delivered as the window system delivers it.
bool wheel_over(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
    return wheel.isAccepted();
}

template <class Control>
QList<QWidget *> controls_of(QWidget *pane)
{
    QList<QWidget *> found;
    for (Control *control : pane->findChildren<Control *>())
        found << control;
    return found;
}

// Over each slider and pop-up of either pane the wheel scrolls the sidebar (the sidebar is low
// enough to scroll) and changes no control, no setting, not the text (no n-th preview starts) and
// adds no undo step; none of them takes the keyboard focus from the wheel.
TEST_F(WindowInputTest, TheWheelOverSidebarControlsScrollsTheSidebarAndChangesNothing)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    made.controller->window()->resize(960, 520);
    activate(made.controller->window());
    for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
        made.controller->change_view_mode(mode);
        made.document->undoManager()->removeAllActions();
        LXSidebarScrollView *scroll = made.controller->sidebar_view()->side_scroll();
        QWidget *pane = scroll->shown_pane();
        made.controller->window()->content_view()->layout()->activate();
        const QList<QWidget *> controls = controls_of<LXSliderView>(pane) + controls_of<LXPopUpButton>(pane);
        ASSERT_GE(controls.size(), mode == LXViewMode::Source ? 2 : 4);
        const DocumentState before(made);
        int scrolled = 0;
        for (QWidget *control : controls) {
            SCOPED_TRACE(control->objectName().toStdString() + " " + control->metaObject()->className());
            const QVariant shown = preview_inspectors::shown_value(control);
            scroll->ensureWidgetVisible(control);
            const int visible_at = scroll->verticalScrollBar()->value();
            wheel_over(control, -1);
            QCoreApplication::processEvents();
            EXPECT_EQ(preview_inspectors::shown_value(control), shown);
            EXPECT_FALSE(control->hasFocus());
            if (visible_at < scroll->verticalScrollBar()->maximum()) {
                EXPECT_GT(scroll->verticalScrollBar()->value(), visible_at) << "the sidebar scrolls down";
                ++scrolled;
            }
            wheel_over(control, 1);
            QCoreApplication::processEvents();
            EXPECT_EQ(preview_inspectors::shown_value(control), shown);
        }
        EXPECT_TRUE(DocumentState(made) == before) << "no setting, text or undo step changed";
        if (mode == LXViewMode::Preview)
            EXPECT_GT(scrolled, 0) << "the preview pane is taller than the sidebar here";
    }
}

// A control the user chose (it has the keyboard focus) still follows the wheel.
TEST_F(WindowInputTest, TheWheelChangesAControlThatHasTheFocus)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    activate(made.controller->window());
    made.controller->change_view_mode(LXViewMode::Preview);
    QWidget *pane = made.controller->sidebar_view()->side_scroll()->shown_pane();
    for (QWidget *control : {controls_of<LXSliderView>(pane).first(), controls_of<LXPopUpButton>(pane).first()}) {
        SCOPED_TRACE(control->metaObject()->className());
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        const QVariant shown = preview_inspectors::shown_value(control);
        EXPECT_TRUE(wheel_over(control, -1));
        EXPECT_NE(preview_inspectors::shown_value(control), shown);
    }
}

// ---- a slider drag ----

// Pressing a slider's knob, moving it in several steps, each its own event, and letting go is one
// change the user made: it takes effect at every step but is undone at once.
TEST_F(WindowInputTest, ASliderDragIsOneUndoStep)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    made.controller->window()->resize(960, 900);
    made.controller->change_view_mode(LXViewMode::Preview);
    made.controller->window()->content_view()->layout()->activate();
    QWidget *pane = made.controller->sidebar_view()->side_scroll()->shown_pane();
    for (QWidget *control : controls_of<LXSliderView>(pane)) {
        auto *slider = qobject_cast<LXSliderView *>(control);
        SCOPED_TRACE(slider->objectName().toStdString());
        made.document->undoManager()->removeAllActions();
        const int start = slider->value();
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect knob = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        QPoint at = knob.center();
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        for (int step = 0; step < 4; ++step) {
            at.rx() += control->width() / 10;
            QTest::mouseMove(slider, at);
            QCoreApplication::processEvents();  // each move is an event of its own
        }
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        ASSERT_GT(slider->value(), start + 1) << "the drag moved the slider over several values";
        EXPECT_EQ(made.document->undoManager()->undoCount(), 1);
        made.document->undoManager()->undo();
        EXPECT_EQ(slider->value(), start);
    }
}

// ---- the smallest window ----

// At 640 x 480 the sidebar stays within the window and scrolls: every control of either pane can
// be scrolled into the window. The preview, a page wider than the room beside the sidebar, gets a
// horizontal scroll bar inside the window.
TEST_F(WindowInputTest, AtTheSmallestSizeEverythingCanBeReached)
{
    WindowedDocument made(kText, &delegate_scope_.delegate);
    LXEditorWindow *window = made.controller->window();
    window->resize(LXEditorWindow::MIN_WIDTH, LXEditorWindow::MIN_HEIGHT);
    for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
        made.controller->change_view_mode(mode);
        window->content_view()->layout()->activate();
        QCoreApplication::processEvents();
        const QRect inside = window->rect();
        LXSidebarView *sidebar = made.controller->sidebar_view();
        EXPECT_LE(sidebar->mapTo(window, sidebar->rect().bottomLeft()).y(), inside.bottom());
        LXSidebarScrollView *scroll = sidebar->side_scroll();
        for (QWidget *control : scroll->shown_pane()->findChildren<QWidget *>()) {
            if (!platform::controlFor(control) || !control->isVisibleTo(scroll->shown_pane()))
                continue;
            // Scrolled as far as its top, or as far as the sidebar scrolls.
            scroll->verticalScrollBar()->setValue(control->mapTo(scroll->shown_pane(), QPoint()).y());
            const QRect area(control->mapTo(window, QPoint()), control->size());
            const QRect viewport(scroll->viewport()->mapTo(window, QPoint()), scroll->viewport()->size());
            EXPECT_TRUE(inside.contains(area) && viewport.contains(area))
                << control->objectName().toStdString() << " " << control->metaObject()->className() << " at "
                << area.y() << " in a window " << inside.height() << " high";
        }
    }
    LXScrollView *document_scroll = made.controller->scroll_view();
    QScrollBar *across = document_scroll->horizontalScrollBar();
    EXPECT_TRUE(across->isVisible());
    EXPECT_GT(across->maximum(), 0);
    EXPECT_TRUE(window->rect().contains(QRect(across->mapTo(window, QPoint()), across->size())))
        << "the scroll bar lies within the window";
}

}  // namespace
