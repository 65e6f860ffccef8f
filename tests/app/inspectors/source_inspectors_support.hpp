#pragma once
// What the tests of the source pane's inspectors share: a document in a real window (made as the
// shell makes it, shown in the source mode), its three source inspectors as the window's own
// sidebar holds them, and small ways to act on their controls as a user does.

#include "../window/window_test_support.hpp"

#include "inspectors/ctest_view_controller.hpp"
#include "inspectors/language_view_controller.hpp"
#include "inspectors/lx_nth_test_view_controller.hpp"
#include "mosansview/lx_inspector/lx_inspector_content_view.hpp"
#include "mosansview/lx_inspector/lx_inspector_view.hpp"
#include "mosansview/model/lx_config_object.hpp"
#include "mosansview/view/lx_button_pane.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "mosansview/view/lx_slider_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "window/lx_editor_window.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <memory>

namespace source_inspectors {

// The inspector controller of class T in the window's source pane; one made for the window and
// placed in its sidebar while the pane holds none.
template <class T>
T *inspector_of(LXKestroWindowController *controller)
{
    LXSidebarView *sidebar = controller->sidebar_view();
    LXSidebarScrollView *scroll = sidebar ? sidebar->side_scroll() : nullptr;
    QWidget *pane = scroll ? scroll->get_view(LXSidebarScrollView::SOURCE_INSPECTOR_PANE) : nullptr;
    if (pane) {
        if (T *found = pane->findChild<T *>())
            return found;
    }
    T *made = LXKestroInspectorViewController::make<T>(controller, controller->window());
    made->view()->setParent(sidebar ? static_cast<QWidget *>(sidebar) : static_cast<QWidget *>(controller->window()));
    return made;
}

// A named child of a button pane (a button).
inline QAbstractButton *pane_button(QWidget *pane, const QString &name)
{
    LXMosaNSView *container = LXMosaNSView::of(pane);
    return container ? qobject_cast<QAbstractButton *>(container->get_view(name)) : nullptr;
}

// A document in its window, made as the shell makes it, in the source mode.
struct SourceWindow {
    explicit SourceWindow(window_test::FakeDelegate *delegate, const QString &text)
        : document(std::make_unique<LXKestroDocument>())
    {
        document->setString(text);
        document->setUntitledName(QStringLiteral("Untitled"));
        platform::installActionExtension(document.get(), new window_test::HistoryResponder(document.get()));
        auto made = LXKestroWindowController::create_window_controller();
        controller = made.get();
        document->addWindowController(std::move(made));
        delegate->set_current_window_controller(controller);
        controller->showWindow();
        document->undoManager()->removeAllActions();
    }
    ~SourceWindow()
    {
        document->close();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    SourceWindow(const SourceWindow &) = delete;
    SourceWindow &operator=(const SourceWindow &) = delete;

    LXNthTestViewController *nth() const { return inspector_of<LXNthTestViewController>(controller); }
    LanguageViewController *tagger() const { return inspector_of<LanguageViewController>(controller); }
    CtestViewController *ctest() const { return inspector_of<CtestViewController>(controller); }
    LXSourceTextView *editor() const { return controller->src_text_controller()->view(); }
    QString text() const { return document->source_string(); }
    platform::UndoManager *undo() const { return document->undoManager(); }
    qint64 setting(const QString &key) const
    {
        return LXKestroConnectorsModule::integer_of(document->text_processing_config()->value_for_key(key)->value());
    }
    // As the event loop does after each user event: the event's undo group is closed.
    void settle() const { undo()->closeEventGroup(); }

    std::unique_ptr<LXKestroDocument> document;
    LXKestroWindowController *controller = nullptr;
};

}  // namespace source_inspectors
