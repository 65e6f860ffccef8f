// The View menu's inspector shortcuts and "New from template…".
//
// A shortcut acts on the current window controller: it first brings the window into the mode
// whose sidebar pane holds the inspector (from the window's first moment on, whether or not the
// user has switched modes before), then walks that pane's entries and opens the inspector
// of that name. When the window already was in that mode the inspector toggles (open or closed);
// when the mode had to change it opens whatever its state was. Without a current window nothing
// happens.
//
// An inspector is an entry that offers the invokable toggle_content(QObject *sender, QVariant
// hidden): an invalid `hidden` toggles, false expands, true collapses. Separators and other
// entries are left alone.

#include "shell/app_delegate.hpp"

#include "mosansview/view/lx_mosa_nsview.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QMetaMethod>
#include <QWidget>

namespace {

const QString kSourcePane = QStringLiteral("source_inspector_pane");
const QString kPreviewPane = QStringLiteral("preview_inspector_pane");
const char *const kToggleSignature = "toggle_content(QObject*,QVariant)";

QWidget *child_named(QWidget *holder, const QString &name)
{
    LXMosaNSView *container = holder ? LXMosaNSView::of(holder) : nullptr;
    return container ? container->get_view(name) : nullptr;
}

bool is_inspector(const QObject *view)
{
    return view && view->metaObject()->indexOfMethod(kToggleSignature) >= 0;
}

void toggle_content(QObject *inspector, QObject *sender, const QVariant &hidden)
{
    QMetaObject::invokeMethod(inspector, "toggle_content", Qt::DirectConnection, Q_ARG(QObject *, sender),
                              Q_ARG(QVariant, hidden));
}

}  // namespace

LXKestroWindowController *AppDelegate::kestro_window_controller() const
{
    return dynamic_cast<LXKestroWindowController *>(current_window_controller());
}

void AppDelegate::show_inspector_pane(const QString &inspector, const QString &pane_name, LXViewMode view_mode)
{
    LXKestroWindowController *controller = kestro_window_controller();
    if (!controller)
        return;
    const LXViewMode mode_before = controller->current_view_mode();
    if (view_mode == LXViewMode::Preview) {
        // A switch to the preview as the mode switch makes it, with the pending mode set: a
        // window that has never switched would otherwise stay in the source, and the inspector
        // would open in a pane nobody sees. Unlike the mode switch, it does not hand the keys to
        // the preview: a sidebar field that has them keeps them.
        controller->set_change_to_view_mode(view_mode_tag(LXViewMode::Preview));
        controller->set_view_mode(view_mode);
        controller->regenerate_preview();
        controller->set_change_to_view_mode(0);
    } else {
        // A direct switch to the source mode runs as a mode switch in the controller, so the
        // preview refreshes that the sidebar's pane swap sets off cannot switch the window back
        // mid-way.
        controller->set_view_mode(view_mode);
    }

    QWidget *side_scroll =
        child_named(controller->get_view(QStringLiteral("sidebar_view")), QStringLiteral("side_scroll"));
    QWidget *pane_view = child_named(side_scroll, pane_name);
    LXMosaNSView *pane = pane_view ? LXMosaNSView::of(pane_view) : nullptr;
    if (!pane)
        return;
    const QVariant hidden = mode_before == view_mode ? QVariant() : QVariant(false);
    for (const auto &[name, view] : pane->contained_views().entries()) {
        if (name == inspector && is_inspector(view))
            toggle_content(view, this, hidden);
    }
}

void AppDelegate::show_nth_test()
{
    show_inspector_pane(QStringLiteral("nth_word_test"), kSourcePane, LXViewMode::Source);
}

void AppDelegate::show_tagger()
{
    show_inspector_pane(QStringLiteral("tagger"), kSourcePane, LXViewMode::Source);
}

void AppDelegate::show_ctest()
{
    show_inspector_pane(QStringLiteral("ctest"), kSourcePane, LXViewMode::Source);
}

void AppDelegate::show_gap_setup()
{
    show_inspector_pane(QStringLiteral("gap_setup"), kPreviewPane, LXViewMode::Preview);
}

void AppDelegate::show_hint_setup()
{
    show_inspector_pane(QStringLiteral("hint_setup"), kPreviewPane, LXViewMode::Preview);
}

void AppDelegate::show_task_setup()
{
    show_inspector_pane(QStringLiteral("task_setup"), kPreviewPane, LXViewMode::Preview);
}
