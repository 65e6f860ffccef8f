#pragma once
// The base of the settings models: an ordered table of settings built from the concrete class's
// defaults, lookup by key, the hand-over of the document's undo manager, and archiving.
//
// Changes flow out of a model as typed signals: every assignment of a setting's value (by a bound
// control, by undo or redo, by code) is announced as setting_changed with the setting's key and
// its value before and after. Values applied all at once (apply_values: a package read, a revert)
// are one replacement and announce no single change; whoever applies them announces that.

#include "mosansview/model/lx_config_object.hpp"
#include "mosansview/model/lx_setting_change.hpp"
#include "mosansview/model/lx_setting_misfit.hpp"
#include "mosansview/module/lx_dealloc_observed_module.hpp"
#include "mosansview/module/lx_debug_module.hpp"
#include "mosansview/module/lx_notification_name_module.hpp"
#include "platform/foundation/key_value.hpp"
#include "platform/foundation/keyed_archive.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class LXConfigModel : public QObject,
                      public LXDebugModule,
                      public LXDeallocObservedModule,
                      public LXNotificationNameModule,
                      public platform::KeyValueCoding {
    Q_OBJECT
public:
    using ConfigEntry = std::pair<QString, std::unique_ptr<LXConfigObject>>;
    using ConfigTable = std::vector<ConfigEntry>;

    ~LXConfigModel() override;

    // The concrete class's table of settings at their defaults, new objects at every call.
    virtual ConfigTable default_config() const { return {}; }
    // The archived class name and its chain up to "NSObject".
    virtual QString class_name() const = 0;
    QStringList class_chain() const;

    // The setting object under `key`, or null when the key names no setting.
    LXConfigObject *value_for_key(const QString &key) const;
    LXConfigObject *operator[](const QString &key) const { return value_for_key(key); }
    // Writes `value` (or, for a setting object, its value) into the setting of `key` through its
    // setter. Throws std::runtime_error for a key that names no setting.
    void set_value_for_key(const QVariant &value, const QString &key);
    void set_value_for_key(const LXConfigObject &setting, const QString &key);

    QStringList keys() const;
    const ConfigTable &config_values() const { return config_values_; }

    platform::UndoManager *undo_manager() const { return undo_manager_; }
    void set_undo_manager(platform::UndoManager *manager);
    void update_undo_manager();

    // The archived model: one member per setting key, each holding the archived setting.
    platform::ArchiveValue encode() const;

    // The values an archived model gives each setting, in table order: the archived value fitted
    // to the setting's data type, or the default where the archive has none or it does not fit.
    // Each value that does not fit (of another kind, an object of any class included, or out of
    // range) is added to `misfits` with the default it gives way to; a setting that is absent or
    // null is no misfit. A setting that takes its default so takes the one that fits the values
    // read for the others (fitting_default). Throws platform::ArchiveError when the archive is not
    // a model of this class.
    QList<QVariant> read_archive(const platform::ArchiveValue &archived,
                                 QList<LXSettingMisfit> *misfits = nullptr) const;
    // Gives every setting its value from `values` (as read_archive returns them) in one pass,
    // with no setting_changed for any of them.
    void apply_values(const QList<QVariant> &values);

    // A new model of class Model holding the values of the archive; no undo step is registered.
    template <class Model>
    static std::unique_ptr<Model> restore(const platform::ArchiveValue &archived)
    {
        auto model = std::make_unique<Model>();
        model->apply_values(model->read_archive(archived));
        return model;
    }

    // The value a setting that takes its default on reading takes instead, where its default does
    // not fit the `values` (by key) the other settings were read with; invalid: its default fits.
    // The concrete models know which of their settings depend on which.
    virtual QVariant fitting_default(const QString &key, const QHash<QString, QVariant> &values) const;

    QVariant valueForKey(const QString &key) const override;
    void setValueForKey(const QVariant &value, const QString &key) override;

signals:
    void setting_changed(const LXSettingChange &change);

protected:
    LXConfigModel();
    // Builds the table; concrete constructors call it once their overrides exist.
    void initialize();

private:
    void fit_defaults(QList<QVariant> &values, const QList<qsizetype> &defaulted,
                      QList<LXSettingMisfit> &misfits) const;

    ConfigTable config_values_;
    QHash<QString, LXConfigObject *> index_;  // the same settings by key; every request reads many
    QPointer<platform::UndoManager> undo_manager_;
    bool applying_values_ = false;
};
