/*
 * Resolves dotted key paths one object at a time: every key but the last is read to reach an
 * owner, and the last key is then read, written or observed on that owner.
 */
#include "key_value.hpp"

#include <QStringList>

namespace platform {

KeyValueCoding *keyValueObject(const QVariant &value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    // A cross-cast: KeyValueCoding does not derive from QObject, so only the object's dynamic type
    // tells whether it implements it. A null pointer gives null.
    return dynamic_cast<KeyValueCoding *>(value.value<QObject *>());
}

KeyValueCoding *resolveKeyPathOwner(KeyValueCoding *root, const QString &path, QString *lastKey)
{
    const QStringList keys = path.split(u'.');
    if (lastKey)
        lastKey->clear();
    // An empty key anywhere ("", "a..b", "a.") names nothing.
    if (!root || keys.contains(QString()))
        return nullptr;
    KeyValueCoding *owner = root;
    // For "a.b.c" this reads "a" and then "b", leaving "c"; a single key takes no step, and root
    // itself is the owner.
    for (qsizetype i = 0; i + 1 < keys.size() && owner; ++i)
        owner = keyValueObject(owner->valueForKey(keys.at(i)));
    if (owner && lastKey)
        *lastKey = keys.last();
    return owner;
}

QVariant valueForKeyPath(KeyValueCoding *root, const QString &path)
{
    QString key;
    KeyValueCoding *owner = resolveKeyPathOwner(root, path, &key);
    return owner ? owner->valueForKey(key) : QVariant();
}

bool setValueForKeyPath(KeyValueCoding *root, const QVariant &value, const QString &path)
{
    QString key;
    KeyValueCoding *owner = resolveKeyPathOwner(root, path, &key);
    if (!owner)
        return false;
    owner->setValueForKey(value, key);
    return true;
}

QMetaObject::Connection observeKeyPath(KeyValueCoding *root, const QString &path, QObject *context,
                                       std::function<void()> callback)
{
    QString key;
    KeyValueCoding *owner = resolveKeyPathOwner(root, path, &key);
    if (!owner)
        return {};
    return owner->observeValueForKey(key, context, std::move(callback));
}

}  // namespace platform
