#pragma once
// One setting of a document: a data type, the current value, the value before the last change,
// and the undo manager through which every change of the value becomes undoable.

#include "mosansview/module/lx_debug_module.hpp"
#include "mosansview/module/lx_notification_name_module.hpp"
#include "platform/foundation/keyed_archive.hpp"
#include "platform/foundation/key_value.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QObject>
#include <QPointer>
#include <QVariant>

// A value is an invalid QVariant (absent), a bool, a qint64, a double or a QString.
class LXConfigObject : public QObject,
                       public LXDebugModule,
                       public LXNotificationNameModule,
                       public platform::KeyValueCoding {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = QStringLiteral("LXConfigObject");
    static inline const QString INTEGER = QStringLiteral("integer");
    static inline const QString BOOLEAN = QStringLiteral("boolean");
    static inline const QString STRING = QStringLiteral("string");

    // Construction: stores the data type, assigns the initial value (nothing is registered, as
    // there is no undo manager yet) and takes the name "config_changed".
    LXConfigObject(const QString &datatype, const QVariant &initial_value);
    ~LXConfigObject() override;

    QVariant value() const { return value_; }
    // The assignment: the current value becomes the previous one, an undo step that restores it
    // is registered when there is an undo manager, then the new value is stored.
    QVariant set_value(const QVariant &new_value);
    // The writer that bindings, undo and redo use; the same assignment.
    void setValue(const QVariant &new_value) { set_value(new_value); }
    QVariant previous_value() const { return previous_value_; }
    void register_value_undo();

    QString key() const { return key_; }
    void set_key(const QString &key) { key_ = key; }
    QString datatype() const { return datatype_; }
    void set_datatype(const QString &datatype) { datatype_ = datatype; }
    platform::UndoManager *undo_manager() const { return undo_manager_; }
    void set_undo_manager(platform::UndoManager *manager);

    // The archived form: members "key", "datatype" and "value", the value normalised to the data type.
    platform::ArchiveValue encode() const;

    // `value` made to fit the data type, or an invalid QVariant when it cannot be: a real or a
    // boolean in an integer setting becomes a whole number (truncated toward zero), a number in a
    // boolean setting becomes "non-zero", anything else of the wrong type does not fit.
    static QVariant coerce(const QVariant &value, const QString &datatype);

    // A value read as a switch: true for true and for a non-zero number; false for everything
    // else, an absent value included.
    static bool is_on(const QVariant &value);
    // A value read as a whole number: reals are truncated toward zero (and clamped to 32 bits),
    // booleans are 0 or 1, anything else is 0.
    static qint64 integer_of(const QVariant &value);

    QVariant valueForKey(const QString &key) const override;
    void setValueForKey(const QVariant &value, const QString &key) override;
    QMetaObject::Connection observeValueForKey(const QString &key, QObject *context,
                                               std::function<void()> callback) override;

signals:
    void valueChanged();

private:
    QString key_;  // null: settings built from a default table have no key of their own
    QString datatype_;
    QVariant value_;
    QVariant previous_value_;
    QPointer<platform::UndoManager> undo_manager_;
};
