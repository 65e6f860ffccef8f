#pragma once
// Shared by the document tests: settings snapshots, a value for every setting that differs from
// its default, and packages written to disk member by member.

#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "platform/foundation/keyed_archive.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QDir>
#include <QFile>
#include <QVariantMap>

namespace document_test {

// Every setting of both models, keyed "model/setting".
inline QVariantMap settings_of(LXKestroDocument &document)
{
    QVariantMap values;
    for (const auto &[key, setting] : document.text_processing_config()->config_values())
        values.insert(QStringLiteral("text_processing_config/") + key, setting->value());
    for (const auto &[key, setting] : document.source_text_config()->config_values())
        values.insert(QStringLiteral("source_text_config/") + key, setting->value());
    return values;
}

// A value of the setting's type, within its range, that differs from its current one; the index
// makes the values of different settings differ too, so a mix-up of two settings shows.
inline QVariant other_value(const LXConfigObject &setting, int index)
{
    if (setting.datatype() == LXConfigObject::BOOLEAN)
        return !setting.value().toBool();
    if (setting.datatype() == LXConfigObject::INTEGER && !setting.range())
        return qint64(setting.value().toLongLong() + 3 + index);
    if (setting.datatype() == LXConfigObject::INTEGER) {
        const qint64 minimum = setting.range()->minimum, size = setting.range()->maximum - minimum + 1;
        const qint64 step = 1 + index % (size - 1);  // never a whole turn
        return minimum + (setting.value().toLongLong() - minimum + step) % size;
    }
    return QStringLiteral("Wert %1: \"Lücke\" 100% $\\1 \U0001F600").arg(index);
}

inline void change_every_setting(LXConfigModel &model, int first_index = 0)
{
    int index = first_index;
    for (const auto &entry : model.config_values())
        entry.second->set_value(other_value(*entry.second, index++));
}

inline QByteArray settings_archive(const platform::ArchiveValue &source, const platform::ArchiveValue &processing)
{
    platform::ArchiveDictionary root;
    root.entries = {{QStringLiteral("source_text_config"), source},
                    {QStringLiteral("text_processing_config"), processing}};
    return platform::archiveToData(platform::ArchiveValue(std::move(root)));
}

// The archived model with the setting `key` replaced by `setting` (anything archivable).
inline platform::ArchiveValue with_setting(const platform::ArchiveValue &archived, const QString &key,
                                           const platform::ArchiveValue &setting)
{
    platform::ArchiveObject object = *archived.asObject();
    for (auto &member : object.members) {
        if (member.first == key)
            member.second = setting;
    }
    return platform::ArchiveValue(std::move(object));
}

// A setting object of the given class holding `value`.
inline platform::ArchiveValue setting_object(const char *class_name, const char *datatype,
                                             const platform::ArchiveValue &value)
{
    platform::ArchiveObject object;
    object.className = QString::fromLatin1(class_name);
    object.classChain = {object.className, "NSObject"};
    object.members = {{"key", platform::ArchiveValue()}, {"datatype", datatype}, {"value", value}};
    return platform::ArchiveValue(std::move(object));
}

// The archived model with the setting `key` holding `value`.
inline platform::ArchiveValue with_value(const platform::ArchiveValue &archived, const QString &key,
                                         const platform::ArchiveValue &value)
{
    platform::ArchiveObject setting = *platform::findMember(archived.asObject()->members, key)->asObject();
    for (auto &member : setting.members) {
        if (member.first == QLatin1String("value"))
            member.second = value;
    }
    return with_setting(archived, key, platform::ArchiveValue(std::move(setting)));
}

// Writes a package folder from scratch: each given member as a file.
inline void write_package(const QString &path, const QList<QPair<QString, QByteArray>> &members)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    for (const auto &[name, bytes] : members) {
        QFile file(path + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}

inline QByteArray read_member(const QString &package, const char *member)
{
    QFile file(package + u'/' + QString::fromLatin1(member));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace document_test
