#pragma once
// An editable text field whose text wraps within its width, built from a description with
// `wraps` true (the toolkit's "textfield" otherwise builds a one-line LXTextField). It is as high
// as the description's `height` makes it and scrolls vertically when its text needs more lines,
// so a task sentence shows whole instead of being cut at the field's right edge.
//
// It behaves as the one-line field does: its text is the text form of `value`; Return ends the
// line (no line break goes in) by committing the text and sending the action; a bound field writes
// its text at the end of editing (Return or leaving the field), once per change of the text, so
// leaving it unchanged writes nothing. Tab moves on to the next control, and pasted line breaks
// become blanks: the text stays one paragraph. Undo and Redo take back typing not written yet as
// the one-line field does (LXTextField).

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"
#include "platform/app/responder_chain.hpp"

#include <QPlainTextEdit>

class LXWrappingTextField : public QPlainTextEdit,
                            public LXMosaNSViewOf<LXWrappingTextField>,
                            public platform::Control,
                            public platform::ActionValidator {
    Q_OBJECT
public:
    explicit LXWrappingTextField(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXWrappingTextField *>(this); }

    QString text() const { return toPlainText(); }
    // Shows the text from its beginning.
    void set_text(const QString &text);

    QVariant objectValue() const override { return text(); }
    // Leaves the text, the caret and the selection alone when the value is the text shown.
    void setObjectValue(const QVariant &value) override;
    QStringList exposedBindings() const override { return {NSValueBinding}; }

    // Whether the field shows typing it has not written yet.
    bool holds_typing() const { return text() != committed_text_; }
    // "undo:" and "redo:" while the field holds typing.
    bool answersAction(const QString &selector) const override;
    bool performAction(const QString &selector, QObject *sender) override;
    bool validateAction(const QString &selector) const override;

protected:
    void configure() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Writes the text when it changed; whether it wrote.
    bool commit_text();

    QString committed_text_;
};
