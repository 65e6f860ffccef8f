#pragma once
// One setting of a document: a data type, the current value, the value before the last change,
// and the undo manager through which every change of the value becomes undoable.

#include "mosansview/module/lx_debug_module.hpp"
#include "mosansview/module/lx_notification_name_module.hpp"
#include "platform/foundation/key_value.hpp"
#include "platform/foundation/keyed_archive.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <optional>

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
    // The assignment as one change of a run the user makes as one (the keystrokes of a word typed
    // into a field, `run` numbering it): the first change of the run registers its undo step, the
    // later ones none while the undo manager says the run goes on, so one undo brings back the
    // value from before the whole run (platform::UndoManager, Runs).
    QVariant set_value_in_run(const QVariant &new_value, quint64 run);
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

    // The stops of a slider with tick-mark values only: `ticks` marks spread evenly from `minimum`
    // to `maximum`. Bound to an integer setting, such a slider stores the stop it is set to as it
    // is, so the setting may hold a number with a fraction (20/19, one stop of 20 over 0 to 20);
    // whoever uses the setting takes its whole part.
    struct SliderStops {
        qint64 minimum = 0;
        qint64 maximum = 0;
        int ticks = 0;
        bool holds(double value) const;
    };
    // What an integer setting may hold: the whole numbers from `minimum` to `maximum`, and the
    // stops of the sliders that edit it.
    struct Range {
        qint64 minimum = 0;
        qint64 maximum = 0;
        QList<SliderStops> sliders;
    };
    void set_range(const Range &range) { range_ = range; }
    const std::optional<Range> &range() const { return range_; }
    // Whether a text setting needs at least one character (a fill drawn with it): the empty text
    // lies outside what it may hold.
    void set_needs_character(bool needs) { needs_character_ = needs; }
    bool needs_character() const { return needs_character_; }

    // `value` made to fit the data type, or an invalid QVariant when it cannot be: a whole-number
    // real or a boolean in an integer setting becomes that whole number, 0 or 1 (as an integer or
    // a real) in a boolean setting becomes false or true; anything else does not fit.
    static QVariant coerce(const QVariant &value, const QString &datatype);
    // `value` as this setting holds it: coerced to the data type; a real that is one of the
    // stops of the setting's sliders stays as it is, fraction and all, since a slider set to that
    // stop holds it so; invalid when it is of another kind.
    QVariant of_kind(const QVariant &value) const;
    // The same, and invalid too when it lies outside the setting's range (for a text that needs
    // a character, when it is empty).
    QVariant fitted(const QVariant &value) const;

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
    // The current value becomes the previous one, with an undo step that restores it when asked
    // for, and the new value is stored.
    void store(const QVariant &new_value, bool with_undo_step);

    QString key_;  // null: settings built from a default table have no key of their own
    QString datatype_;
    QVariant value_;
    QVariant previous_value_;
    std::optional<Range> range_;
    bool needs_character_ = false;
    QPointer<platform::UndoManager> undo_manager_;
};
