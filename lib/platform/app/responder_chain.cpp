#include "responder_chain.hpp"

#include "platform/app/action_dispatch.hpp"
#include "platform/app/event_boundary.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

namespace platform {

namespace {

constexpr const char *kNextResponderProperty = "_platform_next_responder";

QPointer<QObject> &delegateHolder()
{
    static QPointer<QObject> delegate;
    return delegate;
}

// The platform's own answers: what a text widget, a window and the application do by themselves
// when nothing of the program answers first.

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// HTML, which a QTextEdit's own paste reads, also without a plain text beside it.
bool clipboardHasHtml()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasHtml();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// Whether the clipboard holds data of any format. Qt's own insertion into a text edit fails on data
// without one (nothing on the clipboard), which would bring nothing anyway.
bool clipboardHoldsData()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && !data->formats().isEmpty();
}

enum class TextAction { None, Cut, Copy, Paste, PasteAsPlainText, Delete, SelectAll };

TextAction textActionFor(const QString &selector)
{
    if (selector == QLatin1String("cut:"))
        return TextAction::Cut;
    if (selector == QLatin1String("copy:"))
        return TextAction::Copy;
    if (selector == QLatin1String("paste:"))
        return TextAction::Paste;
    if (selector == QLatin1String("pasteAsPlainText:"))
        return TextAction::PasteAsPlainText;
    if (selector == QLatin1String("delete:"))
        return TextAction::Delete;
    if (selector == QLatin1String("selectAll:"))
        return TextAction::SelectAll;
    return TextAction::None;
}

// The three text widgets share one face here: selection, editability and the edits.
struct TextFace {
    QTextEdit *rich = nullptr;
    QPlainTextEdit *plain = nullptr;
    QLineEdit *line = nullptr;

    static TextFace of(QObject *object)
    {
        TextFace face;
        face.rich = qobject_cast<QTextEdit *>(object);
        face.plain = face.rich ? nullptr : qobject_cast<QPlainTextEdit *>(object);
        face.line = face.rich || face.plain ? nullptr : qobject_cast<QLineEdit *>(object);
        return face;
    }
    bool valid() const { return rich || plain || line; }

    bool hasSelection() const
    {
        if (line)
            return line->hasSelectedText();
        return cursor().hasSelection();
    }
    bool editable() const
    {
        if (line)
            return !line->isReadOnly();
        return rich ? !rich->isReadOnly() : !plain->isReadOnly();
    }
    // A password field gives its text to nobody.
    bool revealsText() const { return !line || line->echoMode() == QLineEdit::Normal; }
    QTextCursor cursor() const { return rich ? rich->textCursor() : plain->textCursor(); }

    bool allows(TextAction action, ClipboardCheck clipboard) const
    {
        switch (action) {
        case TextAction::Cut:
            return hasSelection() && editable() && revealsText();
        case TextAction::Copy:
            return hasSelection() && revealsText();
        case TextAction::Delete:
            return hasSelection() && editable();
        case TextAction::Paste:
        case TextAction::PasteAsPlainText:
            return editable() &&
                   (clipboard == ClipboardCheck::AssumeText || clipboardHasText() || (rich && clipboardHasHtml()));
        case TextAction::SelectAll:
            return true;
        case TextAction::None:
            break;
        }
        return false;
    }

    void paste() const
    {
        if (line)
            line->paste();
        else if (clipboardHoldsData())
            rich ? rich->paste() : plain->paste();
    }

    // A widget that takes plain text only pastes it as it pastes anything: its own insertion may
    // check or change what comes in (a length limit, one paragraph).
    void pasteAsPlainText() const
    {
        if (!editable())
            return;
        if (!rich || !rich->acceptRichText())
            paste();
        else if (auto *insertion = dynamic_cast<PlainTextInsertion *>(rich))
            insertion->insertPastedPlainText(QGuiApplication::clipboard()->mimeData());
        else
            rich->insertPlainText(clipboardText());
    }

    void perform(TextAction action) const
    {
        switch (action) {
        case TextAction::Cut:
            line ? line->cut() : rich ? rich->cut() : plain->cut();
            break;
        case TextAction::Copy:
            line ? line->copy() : rich ? rich->copy() : plain->copy();
            break;
        case TextAction::Paste:
            paste();
            break;
        case TextAction::PasteAsPlainText:
            pasteAsPlainText();
            break;
        case TextAction::Delete:
            if (!editable() || !hasSelection())
                break;
            if (line) {
                line->del();
            } else {
                QTextCursor edit = cursor();
                edit.removeSelectedText();
                rich ? rich->setTextCursor(edit) : plain->setTextCursor(edit);
            }
            break;
        case TextAction::SelectAll:
            line ? line->selectAll() : rich ? rich->selectAll() : plain->selectAll();
            break;
        case TextAction::None:
            break;
        }
    }
};

enum class WindowAction { None, Close, Miniaturize, Zoom };

WindowAction windowActionFor(const QString &selector)
{
    if (selector == QLatin1String("performClose:"))
        return WindowAction::Close;
    if (selector == QLatin1String("performMiniaturize:"))
        return WindowAction::Miniaturize;
    if (selector == QLatin1String("performZoom:"))
        return WindowAction::Zoom;
    return WindowAction::None;
}

QWidget *asWindow(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() ? widget : nullptr;
}

bool isArrangeInFront(QObject *object, const QString &selector)
{
    return object && object == QCoreApplication::instance() && selector == QLatin1String("arrangeInFront:");
}

// The windows the user sees as the program's: no menus, tool tips or other popups.
QList<QWidget *> visibleDocumentWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            windows.append(widget);
    }
    return windows;
}

bool standardAnswers(QObject *object, const QString &selector)
{
    if (textActionFor(selector) != TextAction::None && TextFace::of(object).valid())
        return true;
    if (windowActionFor(selector) != WindowAction::None && asWindow(object))
        return true;
    return isArrangeInFront(object, selector);
}

// Only asked, and performed, for an object that standardAnswers accepted.
bool standardAllows(QObject *object, const QString &selector, ClipboardCheck clipboard)
{
    if (const TextAction action = textActionFor(selector); action != TextAction::None)
        return TextFace::of(object).allows(action, clipboard);
    if (const WindowAction action = windowActionFor(selector); action != WindowAction::None)
        return action != WindowAction::Miniaturize || !asWindow(object)->isMinimized();
    return !visibleDocumentWindows().isEmpty();
}

void standardPerform(QObject *object, const QString &selector)
{
    if (const TextAction action = textActionFor(selector); action != TextAction::None) {
        TextFace::of(object).perform(action);
        return;
    }
    if (const WindowAction action = windowActionFor(selector); action != WindowAction::None) {
        QWidget *window = asWindow(object);
        switch (action) {
        case WindowAction::Close:
            window->close();
            break;
        case WindowAction::Miniaturize:
            window->showMinimized();
            break;
        case WindowAction::Zoom:
            window->isMaximized() ? window->showNormal() : window->showMaximized();
            break;
        case WindowAction::None:
            break;
        }
        return;
    }
    // Arrange in front: every window comes forward, the active one last so that it stays on top.
    QWidget *active = QApplication::activeWindow();
    for (QWidget *window : visibleDocumentWindows()) {
        if (window != active)
            window->raise();
    }
    if (active && active->isVisible())
        active->raise();
}

// How an object of the chain answers a selector: the object that validates it, or null when the
// object does not answer.
struct Answer {
    bool answers = false;
    bool standard = false;         // by the platform's own behaviour above
    QObject *validator = nullptr;  // the object whose ActionValidator face is asked, if any
};

Answer answerOf(QObject *object, const QString &selector)
{
    Answer answer;
    if (QObject *extension = actionExtension(object)) {
        if (const auto *responder = dynamic_cast<const ActionResponder *>(extension);
            responder && responder->answersAction(selector)) {
            answer.answers = true;
            answer.validator = extension;
            return answer;
        }
    }
    if (respondsToAction(object, selector)) {
        answer.answers = true;
        answer.validator = object;
        return answer;
    }
    if (standardAnswers(object, selector)) {
        answer.answers = true;
        answer.standard = true;
    }
    return answer;
}

void appendOnce(QList<QObject *> &chain, QObject *object)
{
    if (object && !chain.contains(object))
        chain.append(object);
}

// The object and, after it, the objects linked after it.
void appendWithLinks(QList<QObject *> &chain, QObject *object)
{
    for (QObject *next = object; next && !chain.contains(next); next = nextResponder(next))
        chain.append(next);
}

}  // namespace

void setNextResponder(QObject *object, QObject *next)
{
    if (!object)
        return;
    object->setProperty(kNextResponderProperty, next ? QVariant::fromValue(QPointer<QObject>(next)) : QVariant());
}

QObject *nextResponder(const QObject *object)
{
    if (!object)
        return nullptr;
    const QVariant stored = object->property(kNextResponderProperty);
    return stored.isValid() ? stored.value<QPointer<QObject>>().data() : nullptr;
}

void setApplicationDelegate(QObject *delegate)
{
    delegateHolder() = delegate;
}

QObject *applicationDelegate()
{
    return delegateHolder().data();
}

namespace {

constexpr const char *kFocusBeforeProperty = "_platform_focus_before";

}  // namespace

void setFocusBefore(QWidget *widget, QWidget *before)
{
    if (widget)
        widget->setProperty(kFocusBeforeProperty, QVariant::fromValue(QPointer<QObject>(before)));
}

QList<QObject *> responderChain(QWidget *window)
{
    QList<QObject *> chain;
    if (!window)
        window = QApplication::activeWindow();
    if (window) {
        window = window->window();
        QWidget *focus = window->focusWidget();
        if (focus) {
            const QVariant before = focus->property(kFocusBeforeProperty);
            if (before.isValid())
                focus = qobject_cast<QWidget *>(before.value<QPointer<QObject>>().data());
        }
        if (focus && focus->window() != window)
            focus = nullptr;
        for (QWidget *widget = focus; widget && widget != window; widget = widget->parentWidget())
            appendWithLinks(chain, widget);
        appendWithLinks(chain, window);
    }
    appendOnce(chain, QCoreApplication::instance());
    appendOnce(chain, applicationDelegate());
    return chain;
}

QObject *targetForAction(const QString &selector, QWidget *window)
{
    if (selector.isEmpty())
        return nullptr;
    for (QObject *object : responderChain(window)) {
        if (answerOf(object, selector).answers)
            return object;
    }
    return nullptr;
}

bool sendActionAlongChain(const QString &selector, QObject *sender, QWidget *window)
{
    if (selector.isEmpty())
        return false;
    bool answered = false;
    const bool finished = EventBoundary::run(selector, [&] {
        // The chain is taken before the first object acts: an action may change the focus or close
        // the window, and the objects held here are re-checked before each is asked.
        QList<QPointer<QObject>> chain;
        for (QObject *object : responderChain(window))
            chain.append(object);
        for (const QPointer<QObject> &object : chain) {
            if (!object)
                continue;
            // A responder that does not say what it answers is still tried by performing.
            if (sendAction(selector, object, sender)) {
                answered = true;
                return;
            }
            if (standardAnswers(object, selector)) {
                standardPerform(object, selector);
                answered = true;
                return;
            }
        }
    });
    return finished && answered;
}

bool canPerformAction(const QString &selector, QWidget *window)
{
    return !selector.isEmpty() && canPerformActionInChain(selector, responderChain(window));
}

bool canPerformActionInChain(const QString &selector, const QList<QObject *> &chain, ClipboardCheck clipboard)
{
    if (selector.isEmpty())
        return false;
    for (QObject *object : chain) {
        const Answer answer = answerOf(object, selector);
        if (!answer.answers)
            continue;
        if (answer.standard)
            return standardAllows(object, selector, clipboard);
        if (const auto *validator = dynamic_cast<const ActionValidator *>(answer.validator))
            return validator->validateAction(selector);
        return true;
    }
    return false;
}

}  // namespace platform
