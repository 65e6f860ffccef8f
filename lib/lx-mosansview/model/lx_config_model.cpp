/*
 * Keeps an ordered table of setting objects with a hash beside it for lookup, and moves their
 * values to and from an archive. Loading takes two steps: read_archive works out one value per
 * setting without touching the model, and apply_values writes such a list by position. Both rely
 * on default_config() giving the same settings in the same order at each call. Single assignments
 * reach listeners through the connections made in initialize(), which apply_values mutes while it
 * runs.
 */
#include "lx_config_model.hpp"

#include <QScopedValueRollback>
#include <optional>
#include <stdexcept>

// The table is not built here: during base construction default_config() would resolve to this
// class's empty version.
LXConfigModel::LXConfigModel() : LXDeallocObservedModule(this) {}

LXConfigModel::~LXConfigModel() = default;

void LXConfigModel::initialize()
{
    config_values_ = default_config();
    for (const auto &[key, setting] : config_values_) {
        // index_ borrows the objects config_values_ owns; they sit on the heap behind unique_ptr,
        // so the pointers hold as long as the table keeps its entries.
        index_.insert(key, setting.get());
        connect(setting.get(), &LXConfigObject::valueChanged, this, [this, key = key, object = setting.get()] {
            if (!applying_values_)
                emit setting_changed({key, object->previous_value(), object->value()});
        });
    }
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

// The class a value that is no plain one was archived as; empty for a plain value and for null.
QString compound_class(const platform::ArchiveValue &v)
{
    if (const platform::ArchiveObject *object = v.asObject())
        return object->className;
    if (v.asDictionary())
        return QStringLiteral("NSDictionary");
    if (v.asArray())
        return QStringLiteral("NSArray");
    return {};
}

// What an archived setting carries: the "value" member of a setting object, or a bare value
// stored in its place. `held` is invalid for null and absent; `held_class` names what is no plain
// value (an object of another class in the setting's place, or as its value).
struct StoredValue {
    QVariant held;
    QString held_class;
};

StoredValue archived_setting_value(const platform::ArchiveValue &member)
{
    const platform::ArchiveObject *object = member.asObject();
    // Anything but a setting object is taken as the value itself: a bare 5 yields held 5, an
    // object of another class yields just its class name.
    if (!object || object->className != LXConfigObject::CLASS_NAME)
        return {plain_value(member), compound_class(member)};
    const platform::ArchiveValue *value = platform::findMember(object->members, QStringLiteral("value"));
    // A setting object with no value member counts as absent, so the default is used without a
    // misfit.
    if (!value)
        return {};
    return {plain_value(*value), compound_class(*value)};
}

// Whether a text holds a UTF-16 surrogate that is not half of a pair.
bool has_lone_surrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // D83D followed by DE00 is a pair and both are skipped; a high one at the end or a low one
        // first is reported.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// The misfit of a stored value the setting cannot take; none when it takes it or nothing is stored.
std::optional<LXSettingMisfit> misfit_of(const QString &key, const LXConfigObject &setting, const StoredValue &stored)
{
    if (!stored.held.isValid() && stored.held_class.isEmpty())
        return std::nullopt;
    LXSettingMisfit misfit{key, LXSettingMisfit::Fault::WrongKind, stored.held, stored.held_class, setting.value()};
    const bool text = stored.held.typeId() == QMetaType::QString;
    // Checked before fitted(), so broken text is reported even if the setting would accept it.
    // Text given to a setting of another kind stays WrongKind.
    if (text && setting.of_kind(stored.held).isValid() && has_lone_surrogate(stored.held.toString())) {
        misfit.fault = LXSettingMisfit::Fault::BrokenText;
        return misfit;
    }
    // The right kind but refused by fitted() means out of range; a wrong kind, or a compound with
    // just held_class set, keeps the initial WrongKind.
    if (stored.held.isValid() && setting.of_kind(stored.held).isValid()) {
        if (setting.fitted(stored.held).isValid())
            return std::nullopt;
        misfit.fault = LXSettingMisfit::Fault::OutOfRange;
    }
    return misfit;
}

}  // namespace

QList<QVariant> LXConfigModel::read_archive(const platform::ArchiveValue &archived,
                                            QList<LXSettingMisfit> *misfits) const
{
    const platform::ArchiveObject *object = archived.asObject();
    if (!object)
        refuse(QStringLiteral("%1 is missing or not an object").arg(class_name()));
    if (object->className != class_name())
        refuse(QStringLiteral("expected %1, found the class %2").arg(class_name(), object->className));

    // Fresh defaults, so a gap in the archive is filled with the default and not with this model's
    // current value.
    const ConfigTable defaults = default_config();
    QList<QVariant> values;
    values.reserve(qsizetype(defaults.size()));
    QList<LXSettingMisfit> found;
    QList<qsizetype> defaulted;
    for (const auto &[key, setting] : defaults) {
        const platform::ArchiveValue *member = platform::findMember(object->members, key);
        const StoredValue stored = member ? archived_setting_value(*member) : StoredValue();
        const std::optional<LXSettingMisfit> misfit = misfit_of(key, *setting, stored);
        if (misfit)
            found.append(*misfit);
        // values.size() is the position the append below will take: for the third setting it is 2.
        if (misfit || !stored.held.isValid())
            defaulted.append(values.size());
        values.append(misfit || !stored.held.isValid() ? setting->value() : setting->fitted(stored.held));
    }
    // Runs after the loop because a fitting default depends on what the other settings were read
    // with.
    fit_defaults(values, defaulted, found);
    if (misfits)
        misfits->append(found);
    return values;
}

// The settings that took their default take one that fits the others' values where theirs does
// not, and their misfits say so.
void LXConfigModel::fit_defaults(QList<QVariant> &values, const QList<qsizetype> &defaulted,
                                 QList<LXSettingMisfit> &misfits) const
{
    QHash<QString, QVariant> by_key;
    qsizetype i = 0;
    // by_key is a snapshot: a replacement made in the loop below is not seen by later settings,
    // which still get the first default.
    for (const auto &entry : config_values_)
        by_key.insert(entry.first, values.value(i++));
    for (const qsizetype index : defaulted) {
        const QString &key = config_values_[std::size_t(index)].first;
        const QVariant fitting = fitting_default(key, by_key);
        if (!fitting.isValid())
            continue;
        values[index] = fitting;
        // An absent setting has no misfit, so nothing matches here and just its value changes.
        for (LXSettingMisfit &misfit : misfits) {
            if (misfit.key == key)
                misfit.used = fitting;
        }
    }
}

QVariant LXConfigModel::fitting_default(const QString &, const QHash<QString, QVariant> &) const
{
    return {};
}

void LXConfigModel::apply_values(const QList<QVariant> &values)
{
    // Restored on every way out, a throwing setter included. It mutes setting_changed; other
    // receivers of a setting's valueChanged are not held back by it.
    const QScopedValueRollback applying(applying_values_, true);
    qsizetype i = 0;
    for (auto &entry : config_values_) {
        // A short list sets the leading settings and leaves the rest: 3 values for 5 settings
        // write the first 3.
        if (i >= values.size())
            break;
        entry.second->setValue(values[i++]);
    }
}

QVariant LXConfigModel::valueForKey(const QString &key) const
{
    LXConfigObject *setting = value_for_key(key);
    // Hands out the setting object, not its value, so that a key path ending in ".value" can go on
    // from it.
    return setting ? QVariant::fromValue<QObject *>(setting) : QVariant();
}

void LXConfigModel::setValueForKey(const QVariant &value, const QString &key)
{
    // An unknown key is ignored here, whereas set_value_for_key() throws.
    if (value_for_key(key))
        set_value_for_key(value, key);
}
