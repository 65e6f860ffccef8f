#pragma once
// An editable one-line text field built from a description: its text is the text form of the
// description's `value`. Return sends its action; a bound field writes its text at the end of
// editing (Return or leaving the field), once per change of the text.

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QLineEdit>
#include <QPointer>

class LXTextField : public QLineEdit, public LXMosaNSViewOf<LXTextField>, public platform::Control {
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

protected:
    void configure() override;
    // Return: the text is committed, then the action sent.
    virtual void return_pressed();
    // The end of editing (Return or leaving the field): the text is committed.
    virtual void editing_finished();
    void commit_text();

private:
    QPointer<QObject> delegate_;
    QString committed_text_;
};
