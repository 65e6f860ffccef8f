#pragma once
// One binding of a control to a key path of an observed object ("gap_number_gaps.value" on a
// settings model), both ways:
//  - a change of the observed value is shown by the control (programmatically, so the control
//    reports nothing);
//  - a user change of the control is written to the key path; while that write runs, the change
//    it causes in the observed object is not shown back to the control, so nothing echoes.
// The written value takes the type of the value it replaces where the two are both scalars
// (a check box's 0/1 becomes a boolean, a slider's number an integer), so a setting keeps its type.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

class Control;
class KeyValueCoding;

class ValueBinding : public QObject {
    Q_OBJECT
public:
    ValueBinding(Control *control, const QString &binding, QObject *observed, const QString &keyPath,
                 const QVariantMap &options);
    ~ValueBinding() override;

    // False when the observed object cannot take part in key-value access.
    bool isValid() const;
    QVariantMap info() const;
    QString keyPath() const { return keyPath_; }
    QObject *observedObject() const { return observed_; }

    // Shows the observed value in the control.
    void pushToControl();
    // Writes a value that the user gave the control.
    void commit(const QVariant &value);

    // `value` in the type of `current` where both are scalars that convert; `value` otherwise.
    static QVariant fittedTo(const QVariant &value, const QVariant &current);

private:
    KeyValueCoding *observedCoding() const;
    void observedValueChanged();

    Control *control_;
    QString binding_;
    QPointer<QObject> observed_;
    QString keyPath_;
    QVariantMap options_;
    bool committing_ = false;
    QMetaObject::Connection observation_;
};

}  // namespace platform
