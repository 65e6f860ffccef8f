/*
 * Edits one paragraph of text in a wrapping editor and writes it to the binding when an edit ends.
 * Its state is the gap between the text on show and `committed_text_`, the text last written or
 * set from outside: holds_typing() reads that gap, and the undo and redo methods decide by it.
 * Return and loss of focus both lead to commit_text(), which closes the gap before it writes. Text
 * that is set or pasted passes through one_paragraph first.
 */
#include "lx_wrapping_text_field.hpp"

#include "lx_text_field.hpp"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// One paragraph: every kind of line break becomes a blank.
QString one_paragraph(QString text)
{
    // The pair goes first, so that "a\r\nb" gives "a b"; replaced singly, its two characters would
    // leave two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar breaking :
         {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(breaking, QLatin1Char(' '));
    return text;
}

}  // namespace

LXWrappingTextField::LXWrappingTextField(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
}

void LXWrappingTextField::configure()
{
    const LXViewConfig &config = view_config();
    LXTextField::configure_editing(this, config);
    set_text(LXViewConfig::text_form(config["value"]));
    // Read back from the editor, so that holds_typing() is false right after configuring, whatever
    // set_text made of the value.
    committed_text_ = text();
}

void LXWrappingTextField::set_text(const QString &text)
{
    setPlainText(one_paragraph(text));
    moveCursor(QTextCursor::Start);
    ensureCursorVisible();
}

void LXWrappingTextField::setObjectValue(const QVariant &value)
{
    const QString shown = one_paragraph(LXViewConfig::text_form(value));
    // Set even when the text already matches, so that typing equal to the new value no longer
    // counts as unwritten.
    committed_text_ = shown;
    if (shown != text())
        set_text(shown);
}

void LXWrappingTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        atEventBoundary([this] {
            commit_text();
            sendAction();
        });
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LXWrappingTextField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A pop-up (the context menu) takes the focus for a moment without ending the editing.
    if (event->reason() != Qt::PopupFocusReason)
        atEventBoundary([this] { commit_text(); });
}

void LXWrappingTextField::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        insertPlainText(one_paragraph(source->text()));
}

bool LXWrappingTextField::commit_text()
{
    if (text() == committed_text_)
        return false;
    // Recorded before the write, so that a call coming back during commitBinding() finds nothing
    // left to commit.
    committed_text_ = text();
    commitBinding();
    return true;
}

bool LXWrappingTextField::answersAction(const QString &selector) const
{
    return (LXTextField::is_history_action(selector) && holds_typing()) || LXMosaNSView::answersAction(selector);
}

bool LXWrappingTextField::performAction(const QString &selector, QObject *sender)
{
    if (!LXTextField::is_history_action(selector))
        return LXMosaNSView::performAction(selector, sender);
    if (!holds_typing())
        return false;
    // Redo has nothing to bring back after typing.
    if (LXTextField::is_redo(selector))
        return true;
    // Written as one step, which the history then takes back.
    commit_text();
    return false;
}

bool LXWrappingTextField::validateAction(const QString &selector) const
{
    return !LXTextField::is_redo(selector) || !holds_typing();
}
