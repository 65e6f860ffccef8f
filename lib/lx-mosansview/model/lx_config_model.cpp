#include "lx_config_model.hpp"

#include <QScopedValueRollback>
#include <stdexcept>

LXConfigModel::LXConfigModel() : LXDeallocObservedModule(this) {}

LXConfigModel::~LXConfigModel() = default;

void LXConfigModel::initialize()
{
    config_values_ = default_config();
    for (const auto &[key, setting] : config_values_) {
        index_.insert(key, setting.get());
        connect(setting.get(), &LXConfigObject::valueChanged, this, [this, key = key, object = setting.get()] {
            if (!applying_values_)
                emit setting_changed({key, object->previous_value(), object->value()});
        });
    }
    setup_notification();
}

QStringList LXConfigModel::class_chain() const
{
    return {class_name(), QStringLiteral("LXConfigModel"), QStringLiteral("NSObject")};
}

LXConfigObject *LXConfigModel::value_for_key(const QString &key) const
{
    return index_.value(key, nullptr);
}

void LXConfigModel::set_value_for_key(const QVariant &value, const QString &key)
{
    LXConfigObject *setting = value_for_key(key);
    if (!setting)
        throw std::runtime_error(QStringLiteral("%1 has no setting \"%2\"").arg(class_name(), key).toStdString());
    setting->setValue(value);
}

void LXConfigModel::set_value_for_key(const LXConfigObject &setting, const QString &key)
{
    set_value_for_key(setting.value(), key);
}

QStringList LXConfigModel::keys() const
{
    QStringList result;
    for (const auto &entry : config_values_)
        result << entry.first;
    return result;
}

void LXConfigModel::set_undo_manager(platform::UndoManager *manager)
{
    undo_manager_ = manager;
    if (config_values_.empty())
        return;
    update_undo_manager();
}

void LXConfigModel::update_undo_manager()
{
    for (auto &entry : config_values_)
        entry.second->set_undo_manager(undo_manager_);
}

void LXConfigModel::setup_notification()
{
    platform::NotificationCenter::defaultCenter().addObserver(
        static_cast<const void *>(this), notification_name(),
        [this](const platform::Notification &notification) { process_config_changed(notification); });
}

void LXConfigModel::process_config_changed(const platform::Notification &) {}

platform::ArchiveValue LXConfigModel::encode() const
{
    platform::ArchiveObject object;
    object.className = class_name();
    object.classChain = class_chain();
    for (const auto &[key, setting] : config_values_)
        object.members.append({key, setting->encode()});
    return platform::ArchiveValue(std::move(object));
}

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw platform::ArchiveError(message.toStdString());
}

QVariant plain_value(const platform::ArchiveValue &v)
{
    if (const bool *b = v.asBool())
        return *b;
    if (const qint64 *i = v.asInteger())
        return *i;
    if (const double *d = v.asReal())
        return *d;
    if (const QString *s = v.asString())
        return *s;
    return {};
}

// The value an archived setting carries: the "value" member of a setting object, or a bare
// plain value stored in its place. Null and absent give an invalid QVariant.
QVariant archived_setting_value(const platform::ArchiveValue &member, const QString &model, const QString &key)
{
    if (const platform::ArchiveObject *object = member.asObject()) {
        if (object->className != LXConfigObject::CLASS_NAME)
            refuse(QStringLiteral("the setting \"%1\" of %2 is of the unknown class %3")
                       .arg(key, model, object->className));
        const platform::ArchiveValue *value = platform::findMember(object->members, QStringLiteral("value"));
        if (value && (value->asObject() || value->asDictionary() || value->asArray()))
            refuse(QStringLiteral("the setting \"%1\" of %2 holds an object as its value").arg(key, model));
        return value ? plain_value(*value) : QVariant();
    }
    if (member.asDictionary() || member.asArray())
        refuse(QStringLiteral("the setting \"%1\" of %2 is not a setting").arg(key, model));
    return plain_value(member);
}

}  // namespace

QList<QVariant> LXConfigModel::read_archive(const platform::ArchiveValue &archived) const
{
    const platform::ArchiveObject *object = archived.asObject();
    if (!object)
        refuse(QStringLiteral("%1 is missing or not an object").arg(class_name()));
    if (object->className != class_name())
        refuse(QStringLiteral("expected %1, found the class %2").arg(class_name(), object->className));

    const ConfigTable defaults = default_config();
    QList<QVariant> values;
    values.reserve(qsizetype(defaults.size()));
    for (const auto &[key, setting] : defaults) {
        const platform::ArchiveValue *member = platform::findMember(object->members, key);
        const QVariant stored = member ? archived_setting_value(*member, class_name(), key) : QVariant();
        const QVariant fitted = setting->fitted(stored);
        values.append(fitted.isValid() ? fitted : setting->value());
    }
    return values;
}

void LXConfigModel::apply_values(const QList<QVariant> &values)
{
    const QScopedValueRollback applying(applying_values_, true);
    qsizetype i = 0;
    for (auto &entry : config_values_) {
        if (i >= values.size())
            break;
        entry.second->setValue(values[i++]);
    }
}

QVariant LXConfigModel::valueForKey(const QString &key) const
{
    LXConfigObject *setting = value_for_key(key);
    return setting ? QVariant::fromValue<QObject *>(setting) : QVariant();
}

void LXConfigModel::setValueForKey(const QVariant &value, const QString &key)
{
    if (value_for_key(key))
        set_value_for_key(value, key);
}
