#pragma once
// An editable one-line text field built from a description: its text is the text form of the
// description's `value`. Return sends its action; a bound field writes its text at the end of
// editing (Return or leaving the field), once per change of the text.
//
// Undo and Redo act on what the teacher looks at. While the field holds typing it has not written
// yet, it answers "undo:" and "redo:" first. Undo takes back the typing, all of it since the field
// got the keys, as one step: the field writes it, as the end of editing would (one step of the
// document's history), and lets the command go on along the responder chain, so that the
// history's Undo takes that very step back. A history step behind the field's typing is never
// undone while the typing is still in the field. Typing the field refuses (an empty text where one
// is required) is taken back without a step. Redo has nothing to bring back after typing: it does
// nothing, writes nothing, and is off.

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"
#include "platform/app/responder_chain.hpp"

#include <QLineEdit>
#include <QPointer>

class LXTextField : public QLineEdit,
                    public LXMosaNSViewOf<LXTextField>,
                    public platform::Control,
                    public platform::ActionValidator {
    Q_OBJECT
public:
    explicit LXTextField(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXTextField *>(this); }

    // The text written last, or shown from the description or the binding.
    QString committed_text() const { return committed_text_; }

    QObject *delegate() const { return delegate_; }
    void set_delegate(QObject *delegate) { delegate_ = delegate; }

    // What every text field takes from its description: whether its text can be edited
    // (`editable`) and the text's colour (`text_color`, none: the platform's).
    static void configure_editing(QWidget *field, const LXViewConfig &config);

    QVariant objectValue() const override { return text(); }
    // Leaves the text, the caret and the selection alone when the value is the text shown.
    void setObjectValue(const QVariant &value) override;
    QStringList exposedBindings() const override { return {NSValueBinding}; }

    // Whether the field shows typing it has not written yet.
    bool holds_typing() const { return text() != committed_text_; }
    // "undo:" and "redo:" while the field holds typing (see above).
    bool answersAction(const QString &selector) const override;
    bool performAction(const QString &selector, QObject *sender) override;
    // Redo is off while the field holds typing.
    bool validateAction(const QString &selector) const override;
    // Whether the selector moves through the history: "undo:" or "redo:".
    static bool is_history_action(const QString &selector);
    static bool is_redo(const QString &selector) { return selector == QLatin1String("redo:"); }

protected:
    void configure() override;
    // Return: the text is committed, then the action sent.
    virtual void return_pressed();
    // The end of editing (Return or leaving the field): the text is committed.
    virtual void editing_finished();
    // Writes the text when it changed; whether it wrote.
    bool commit_text();

private:
    QPointer<QObject> delegate_;
    QString committed_text_;
};
