#pragma once
// The chain of objects that menu commands and keyboard equivalents travel along, in place of a
// platform responder chain. For a window it is: the window's focus widget and each of its
// ancestors up to the window, the window itself, then the objects linked after the window by
// setNextResponder (the window's controller, then the controller's document), then the
// application object, then the application delegate. Without a window only the application and
// its delegate are asked. (A widget between the focus widget and the window may have objects
// linked after it too, a view its view controller; they follow that widget.)
//
// An object answers an action by the rules of action_dispatch.hpp (an extension given at run
// time, an ActionResponder, or a slot named after the selector), or else by the platform's own
// behaviour:
//   a text widget (QTextEdit, QPlainTextEdit, QLineEdit): "cut:", "copy:", "paste:",
//     "pasteAsPlainText:", "delete:" (the selection), "selectAll:"; cut, copy and delete need a
//     selection, cut, delete and the pastes an editable widget, the pastes text on the clipboard
//     (into a QTextEdit, HTML too, whose text its own paste reads).
//     Both pastes are the widget's own paste (for a text edit, its insertFromMimeData), but for
//     a widget that takes rich text the plain paste inserts the clipboard's text;
//   a window: "performClose:", "performMiniaturize:", "performZoom:" (maximized or back);
//   the application: "arrangeInFront:" (every visible window comes forward).
// A command goes to the first object of the chain that performs it (a responder that does not
// say what it answers is still tried); a menu item is enabled while some object answers it and,
// when that object (or the extension that answers for it) is an ActionValidator, while it also
// says the action is possible now.

#include <QList>
#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace platform {

// Optional second face of a responder: whether an action it answers can be performed now
// (Undo with nothing to undo, Save of an unchanged document, ...). Not asked means possible.
class ActionValidator {
public:
    virtual ~ActionValidator() = default;
    virtual bool validateAction(const QString &selector) const = 0;
};

// A rich text widget whose own insertion checks what comes in (a length limit, say) takes Paste
// and Match Style through it, the clipboard's data given (its plain text may be that of its HTML);
// another rich text widget inserts the clipboard's text as typed.
class PlainTextInsertion {
public:
    virtual ~PlainTextInsertion() = default;
    virtual void insertPastedPlainText(const QMimeData *source) = 0;
};

// Links `next` after `object` in the chain (a window to its controller, a controller to its
// document). Held weakly: a destroyed `next` ends the chain there. Null removes the link.
void setNextResponder(QObject *object, QObject *next);
QObject *nextResponder(const QObject *object);

// A widget that takes the focus only while the keyboard steers it (a menu bar walked with the
// keys, which Qt gives the focus) stands in the chain for the widget that had the focus before:
// the menu's items act on that one, as they do when the menu is opened with the mouse. Held
// weakly; null removes it.
void setFocusBefore(QWidget *widget, QWidget *before);

// The last responder of every chain; held weakly. Null removes it.
void setApplicationDelegate(QObject *delegate);
QObject *applicationDelegate();

// The chain of `window` as described above; the application's active window when null.
QList<QObject *> responderChain(QWidget *window = nullptr);

// The first object of the chain that answers the selector, or null.
QObject *targetForAction(const QString &selector, QWidget *window = nullptr);

// Sends the action to the first object of the chain that answers it. Runs inside the event
// boundary: an exception is reported, never propagated. Returns whether an object answered
// (and the action ended without an exception).
bool sendActionAlongChain(const QString &selector, QObject *sender, QWidget *window = nullptr);

// Whether asking if a paste can be performed reads the clipboard. Reading another program's
// clipboard runs the event loop (and waits for that program), so what asks at every focus or
// selection change takes the clipboard as holding text, and the clipboard is read only where it is
// about to matter (a menu about to show, a key equivalent about to act).
enum class ClipboardCheck { Read, AssumeText };

// Whether some object of the chain answers the selector and, if it validates, allows it now.
bool canPerformAction(const QString &selector, QWidget *window = nullptr);
// The same over a chain taken once (responderChain), for many selectors in a row.
bool canPerformActionInChain(const QString &selector, const QList<QObject *> &chain,
                             ClipboardCheck clipboard = ClipboardCheck::Read);

}  // namespace platform
