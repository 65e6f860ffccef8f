/*
 * Keeps the enabled states and key equivalents of the Edit menu in step with the view mode, the
 * source editor, the focus, the clipboard and the document's undo history. Signals from these end
 * in refresh functions that work the states out again from the current responder chain and a few
 * remembered flags. set_items only stores the items and connects the window's signals, so
 * show_mode has to follow it to bring new items up to date. Connections are kept in groups by what
 * they follow, so that one source can be exchanged without touching the others.
 */
#include "window/lx_edit_menu_updater.hpp"

#include "document/lx_kestro_document.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/app/responder_chain.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A missing item is skipped here and in set_enabled, so callers pass items unchecked.
void set_key(QAction *item, const char *key)
{
    if (item)
        platform::MenuBar::setKeyEquivalent(item, QString::fromLatin1(key));
}

void set_enabled(QAction *item, bool on)
{
    if (item)
        item->setEnabled(on);
}

// Calls `refresh` whenever the selection of `widget` changes; no connection when it is no text
// widget.
template <typename Refresh>
QMetaObject::Connection on_selection_change(QObject *widget, const QObject *context, Refresh refresh)
{
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return QObject::connect(rich, &QTextEdit::selectionChanged, context, refresh);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return QObject::connect(plain, &QPlainTextEdit::selectionChanged, context, refresh);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return QObject::connect(line, &QLineEdit::selectionChanged, context, refresh);
    // A null widget ends here too, since qobject_cast passes null through. The empty connection
    // tests false, which follow_focus uses to recognise a text widget.
    return {};
}

// Calls `refresh` whenever what `widget` holds of its own to undo or redo may change: the text of
// a field, the history of a rich text view (the preview's); none for anything else.
template <typename Refresh>
std::vector<QMetaObject::Connection> on_own_history_change(QObject *widget, const QObject *context, Refresh refresh)
{
    if (auto *rich = qobject_cast<QTextEdit *>(widget))
        return {QObject::connect(rich, &QTextEdit::undoAvailable, context, refresh),
                QObject::connect(rich, &QTextEdit::redoAvailable, context, refresh)};
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return {QObject::connect(plain, &QPlainTextEdit::textChanged, context, refresh)};
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return {QObject::connect(line, &QLineEdit::textChanged, context, refresh)};
    return {};
}

// Emptying the list makes a repeated call harmless, and an empty connection in it is simply
// ignored by Qt.
void disconnect_all(std::vector<QMetaObject::Connection> &connections)
{
    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    connections.clear();
}

bool is_paste(const QString &selector)
{
    return selector == QLatin1String("paste:") || selector == QLatin1String("pasteAsPlainText:");
}

}  // namespace

void LXEditMenuUpdater::set_items(const LXEditMenuActions &items)
{
    // The old connections go first, or a second call would run every refresh twice. Forgetting the
    // focused widget makes the next follow_focus connect again even if the focus has not moved.
    disconnect_all(window_connections_);
    unfollow_focus();
    items_ = items;
    if (!items_.window || !items_.menu)
        return;
    // The clipboard is read before the text items are refreshed, because their paste states use
    // the flag it sets.
    window_connections_.push_back(connect(items_.menu, &QMenu::aboutToShow, this, [this] {
        read_clipboard();
        refresh_gap_item();
        refresh_text_items();
    }));
    window_connections_.push_back(
        connect(qApp, &QApplication::focusChanged, this, [this](const QWidget *old, const QWidget *now) {
            const QWidget *window = items_.window;
            // focusChanged reports the whole application, and either side may be null. Testing
            // both sides catches focus leaving this window as well as entering it.
            if (window && ((old && old->window() == window) || (now && now->window() == window))) {
                follow_focus();
                refresh_text_items();
                refresh_history_items();
            }
        }));
    // A change only raises the flag; the contents are read when the menu opens. After an image is
    // copied, the pastes can thus stay enabled until then, when read_clipboard clears the flag.
    window_connections_.push_back(connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboard_may_hold_text_ = true;
        refresh_text_items();
    }));
}

void LXEditMenuUpdater::show_mode(LXViewMode mode)
{
    // Stored before the menu is checked, so refresh_gap_item knows the mode even without one.
    mode_ = mode;
    QMenu *edit = menu();
    if (!edit)
        return;
    platform::MenuBar::setAutoenablesItems(edit, false);
    // The key r sits on the item that leads to the other mode, and the item of the current mode is
    // disabled without a key.
    if (mode == LXViewMode::Preview) {
        set_key(items_.show_preview, "");
        set_enabled(items_.show_preview, false);
        set_enabled(items_.show_source, true);
        set_key(items_.show_source, "r");
    } else {
        set_enabled(items_.show_preview, true);
        set_key(items_.show_preview, "r");
        set_key(items_.show_source, "");
        set_enabled(items_.show_source, false);
    }
    refresh_gap_item();
    follow_focus();
    refresh_text_items();
    refresh_history_items();
}

// ---- "Turn selection into gap" ----

void LXEditMenuUpdater::follow_source(LXSourceTextviewController *source)
{
    // Also run for a null source, which ends the following and leaves the gap item disabled.
    disconnect_all(source_connections_);
    source_ = source;
    if (source) {
        LXSourceTextView *view = source->view();
        const auto refresh = [this] { refresh_gap_item(); };
        source_connections_.push_back(connect(view, &QTextEdit::cursorPositionChanged, this, refresh));
        // An edit elsewhere may make or undo a gap around a caret that stays where it is.
        source_connections_.push_back(connect(view, &QTextEdit::textChanged, this, refresh));
        // QTextEdit has no signal for a change of its read-only state, only an event, hence the
        // filter.
        view->installEventFilter(this);
    }
    refresh_gap_item();
    refresh_text_items();
}

bool LXEditMenuUpdater::eventFilter(QObject *watched, QEvent *event)
{
    // The editor is read-only while an n-th word test preview runs.
    if (event->type() == QEvent::ReadOnlyChange) {
        refresh_gap_item();
        refresh_text_items();
    }
    // The filter only observes: the base class returns false, so the view still receives the
    // event.
    return QObject::eventFilter(watched, event);
}

void LXEditMenuUpdater::refresh_gap_item()
{
    // The null test must come before the call, since no source may be followed.
    set_enabled(items_.add_gap, mode_ == LXViewMode::Source && source_ && source_->gap_command_has_a_target());
}

// ---- Cut, Copy, Delete and the pastes ----

void LXEditMenuUpdater::refresh_text_items()
{
    if (!items_.window)
        return;
    const QList<QObject *> chain = platform::responderChain(items_.window);
    for (QAction *item : {items_.cut.data(), items_.copy.data(), items_.delete_selection.data(), items_.paste.data(),
                          items_.paste_plain.data()}) {
        if (!item)
            continue;
        const QString selector = platform::MenuBar::selectorOf(item);
        // The chain is asked as if the clipboard held text, so what is known of the clipboard
        // enters only through the flag. With the flag false, both pastes are disabled whatever the
        // chain answers, while Cut, Copy and Delete depend on the chain alone.
        set_enabled(item, (clipboard_may_hold_text_ || !is_paste(selector)) &&
                              platform::canPerformActionInChain(selector, chain, platform::ClipboardCheck::AssumeText));
    }
}

void LXEditMenuUpdater::read_clipboard()
{
    // Read only where a paste could go at all.
    if (!items_.window ||
        !platform::canPerformActionInChain(QStringLiteral("paste:"), platform::responderChain(items_.window),
                                           platform::ClipboardCheck::AssumeText))
        return;
    // On the early return above, the flag keeps its earlier value.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The text views read HTML too, and paste its text.
    clipboard_may_hold_text_ = data && (data->hasText() || data->hasHtml());
}

void LXEditMenuUpdater::follow_focus()
{
    const QList<QObject *> chain = items_.window ? platform::responderChain(items_.window) : QList<QObject *>();
    QObject *first = chain.value(0);
    // The same text widget still leads the chain, so its connections stand.
    if (first && first == focused_.data())
        return;
    unfollow_focus();
    focus_connections_.push_back(on_selection_change(first, this, [this] { refresh_text_items(); }));
    // The list was just emptied, so back() is the selection connection. Only a widget that gave a
    // real one is remembered; for others focused_ stays null and the next call looks again.
    if (focus_connections_.back())
        focused_ = qobject_cast<QWidget *>(first);
    for (const QMetaObject::Connection &connection :
         on_own_history_change(first, this, [this] { refresh_history_items(); }))
        focus_connections_.push_back(connection);
}

void LXEditMenuUpdater::unfollow_focus()
{
    disconnect_all(focus_connections_);
    // Must be cleared together with the connections, or follow_focus would return early for a
    // widget it no longer listens to.
    focused_ = nullptr;
}

// ---- Undo and Redo ----

void LXEditMenuUpdater::follow_undo_of(LXKestroDocument *document)
{
    stop_following_undo();
    if (!document)
        return;
    LXDocumentUndoManager *manager = document->document_undo_manager();
    undo_connection_ = connect(manager, &LXDocumentUndoManager::undo_menu_items_refreshed, this,
                               &LXEditMenuUpdater::apply_undo_states);
    // The signal tells only of later changes, so the present states are applied once here.
    apply_undo_states(manager->canUndo(), manager->canRedo());
}

void LXEditMenuUpdater::stop_following_undo()
{
    // Harmless when nothing is followed, as Qt ignores an empty connection.
    QObject::disconnect(undo_connection_);
}

void LXEditMenuUpdater::apply_undo_states(bool can_undo, bool can_redo)
{
    // Remembered because refresh_history_items also runs on focus changes and typing, when the
    // manager sends nothing.
    can_undo_ = can_undo;
    can_redo_ = can_redo;
    refresh_history_items();
}

// The view with the focus answers Undo and Redo before the history does while it holds typing of
// its own (a field, which writes it as a step first; the preview, which takes back its own steps):
// then it says whether they can act, else the history does.
void LXEditMenuUpdater::refresh_history_items()
{
    const QList<QObject *> chain = items_.window ? platform::responderChain(items_.window) : QList<QObject *>();
    const auto enabled = [&chain](const char *name, bool history_can) {
        const QString selector = QString::fromLatin1(name);
        QObject *first = chain.value(0);
        if (!first || !platform::respondsToAction(first, selector))
            return history_can;
        // Only the first responder is asked, so nothing further up the chain can answer for it. If
        // it handles undo: but has nothing to undo, Undo is disabled even while can_undo_ is true.
        return platform::canPerformActionInChain(selector, {first}, platform::ClipboardCheck::AssumeText);
    };
    set_enabled(items_.undo, enabled("undo:", can_undo_));
    set_enabled(items_.redo, enabled("redo:", can_redo_));
}
