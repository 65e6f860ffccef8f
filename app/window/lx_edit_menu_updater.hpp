#pragma once
// Keeps one window's Edit menu in step with the window. The menu's automatic enabling is off:
// every item keeps the state set here last.
//  - The one Ctrl+R belongs to the item that leads to the other mode.
//  - "Turn selection into gap" is on in the source mode while the command has something to act
//    on in an editable editor: a selection, a word at the caret, or a gap at the caret (which it
//    removes). It follows the editor's caret, selection, text and editability.
//  - Cut, Copy, Delete and the two pastes are on while the text widget with the focus (the editor,
//    the preview, a field of the sidebar) would perform them: Cut, Copy and Delete with a
//    selection (Cut and Delete only where it is editable), the pastes where it is editable and the
//    clipboard holds text. They follow the focus, that widget's selection and editability, the mode
//    and the clipboard. Reading another program's clipboard runs the event loop, so the clipboard
//    is read only when the menu is about to show; until it changes again, what that read found
//    holds, and a changed clipboard is taken as holding text.
//  - "Undo" and "Redo" follow the history of the window's document, but while the view with the
//    focus holds typing of its own, which it answers them for first, they follow that view: a
//    field with typing it has not written yet (LXTextField), the preview with steps of its own
//    history (LXPreviewTextview).
// It acts on this window's menu bar only; without one (headless) it does nothing.

#include "modules/lx_window_controller_interface.hpp"
#include "window/lx_edit_menu_actions.hpp"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <vector>

class LXKestroDocument;
class LXSourceTextviewController;
class QMenu;

class LXEditMenuUpdater : public QObject {
    Q_OBJECT
public:
    // The items to keep in step: those of the window's menu bar, or none once the window is gone.
    void set_items(const LXEditMenuActions &items);

    // The Edit menu; null without a menu bar.
    QMenu *menu() const { return items_.menu.data(); }

    // Key equivalents and enabled states of "Show Preview", "Show Source" and "Turn selection into
    // gap" for `mode`, and the states of the text items. Automatic enabling goes off for the whole
    // menu.
    void show_mode(LXViewMode mode);

    // The editor whose caret, selection and gaps "Turn selection into gap" follows from now on.
    void follow_source(LXSourceTextviewController *source);

    // "Undo" and "Redo" follow `document`'s undo manager from now on (and match it at once); they
    // no longer follow the document followed before. Nothing follows without a document.
    void follow_undo_of(LXKestroDocument *document);
    void stop_following_undo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply_undo_states(bool can_undo, bool can_redo);
    void refresh_history_items();
    void refresh_gap_item();
    // Cut, Copy, Delete and the pastes, as the responder chain answers them, the clipboard not read.
    void refresh_text_items();
    void read_clipboard();
    // The text widget whose selection and editability the text items follow: the focused one.
    void follow_focus();
    void unfollow_focus();

    LXEditMenuActions items_;
    LXViewMode mode_ = LXViewMode::Source;
    QPointer<LXSourceTextviewController> source_;
    QPointer<QWidget> focused_;
    bool clipboard_may_hold_text_ = true;
    bool can_undo_ = false;
    bool can_redo_ = false;
    QMetaObject::Connection undo_connection_;
    std::vector<QMetaObject::Connection> window_connections_;
    std::vector<QMetaObject::Connection> source_connections_;
    std::vector<QMetaObject::Connection> focus_connections_;
};
