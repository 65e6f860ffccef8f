// The window controller's view modes, its preview refresh and the commands of its Edit menu. The
// rules of the pending mode are LXViewModeState's; what the preview was built from is
// LXWindowPreview's; the menu items' states are LXEditMenuUpdater's.

#include "window/lx_kestro_window_controller.hpp"

#include "preview/lx_preview_textview_controller.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_scroll_view.hpp"

// ---- view modes ----

LXViewMode LXKestroWindowController::current_view_mode()
{
    return view_modes_.current();
}

void LXKestroWindowController::change_view_mode(LXViewMode mode)
{
    if (mode == current_view_mode())
        return;
    view_modes_.begin_switch(mode);
    set_view_mode(mode);
    if (mode == LXViewMode::Preview)
        regenerate_preview();
    view_modes_.end_switch();
    // The user switched (mode switch or Ctrl+R): the keys go to the view now shown, so arrows
    // and page keys scroll the preview and typing goes on in the editor.
    focus_document_view();
}

void LXKestroWindowController::set_view_mode(LXViewMode mode)
{
    if (mode == LXViewMode::Source)
        show_source_view();
    else
        install_preview();
}

void LXKestroWindowController::show_source_from_menu()
{
    change_view_mode(LXViewMode::Source);
}

void LXKestroWindowController::show_preview_from_menu()
{
    change_view_mode(LXViewMode::Preview);
}

void LXKestroWindowController::show_source_view()
{
    // Called straight from the preview (an inspector shortcut), this is a switch to the source
    // like change_view_mode's: with the pending mode on the source, the refreshes that the
    // sidebar's pane swap asks for rebuild the preview out of sight instead of switching back.
    const bool direct_switch = current_view_mode() == LXViewMode::Preview && !view_modes_.switching_to_source();
    if (direct_switch)
        view_modes_.begin_switch(LXViewMode::Source);

    set_current_view_mode(LXViewMode::Source);
    scroll_view()->setDocumentView(src_text_controller_->view());
    sidebar_view()->init_source_mode();
    set_views_key_equivalents();

    if (direct_switch)
        view_modes_.end_switch();
}

void LXKestroWindowController::install_preview()
{
    // Installed already: a setting change must not scroll the preview back to the top.
    if (!preview_.controller() || !qobject_cast<LXSourceTextView *>(scroll_view()->documentView()))
        return;
    // A window that never switched, or one switching to the source, stays in the source.
    if (!view_modes_.preview_may_be_installed())
        return;
    // The exercise is made from the teacher's text, never from a test not applied.
    end_pending_text_preview();
    set_current_view_mode(LXViewMode::Preview);
    scroll_view()->setDocumentView(preview_.controller()->view());
    scroll_view()->scroll_to_top_left();
    sidebar_view()->init_preview_mode();
    set_views_key_equivalents();
}

// ---- the preview ----

void LXKestroWindowController::regenerate_preview()
{
    LXDocumentInterface *doc = document();
    if (!preview_.controller() || !doc)
        return;
    // Unchanged since it was built: shown as it is, its random choices kept.
    if (!preview_.is_current())
        preview_.fill(text_processor_->process(*doc));
    set_views_key_equivalents();
}

void LXKestroWindowController::end_pending_text_preview()
{
    if (src_text_controller_)
        src_text_controller_->end_nth_preview();
}

void LXKestroWindowController::refresh_preview_if_shown()
{
    if (configured_ && current_view_mode() == LXViewMode::Preview)
        regenerate_preview();
}

// ---- this window's Edit menu ----

void LXKestroWindowController::set_views_key_equivalents()
{
    edit_menu_.show_mode(current_view_mode());
}

void LXKestroWindowController::add_gap()
{
    if (src_text_controller_)
        src_text_controller_->add_gap();
}

void LXKestroWindowController::remove_all_gaps()
{
    if (!src_text_controller_)
        return;
    src_text_controller_->remove_all_gaps();
    // The text under a shown preview changed: the preview follows it.
    refresh_preview_if_shown();
}

const platform::ActionTable<LXKestroWindowController> &LXKestroWindowController::commands()
{
    static const platform::ActionTable<LXKestroWindowController> table{
        {QStringLiteral("add_gap"), &LXKestroWindowController::add_gap},
        {QStringLiteral("remove_all_gaps"), &LXKestroWindowController::remove_all_gaps},
        {QStringLiteral("show_source_from_menu"), &LXKestroWindowController::show_source_from_menu},
        {QStringLiteral("show_preview_from_menu"), &LXKestroWindowController::show_preview_from_menu},
        {QStringLiteral("debug_views"), &LXKestroWindowController::debug_views},
    };
    return table;
}

bool LXKestroWindowController::answersAction(const QString &selector) const
{
    return commands().answers(selector);
}

bool LXKestroWindowController::performAction(const QString &selector, QObject *sender)
{
    Q_UNUSED(sender);
    return commands().perform(*this, selector);
}
