#pragma once
// Key-value access by key and by key path ("gap_number_gaps.value"), with observation of the
// last key of a path. An object takes part by implementing KeyValueCoding; a step of a path that
// yields an object hands it on as a QObject* inside the QVariant.

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace platform {

class KeyValueCoding {
public:
    virtual ~KeyValueCoding() = default;

    // The value under `key`: a plain value, a QObject* for an object, or an invalid QVariant
    // when the key names nothing.
    virtual QVariant valueForKey(const QString &key) const = 0;

    // Writes the value under `key`; unknown keys are ignored by default implementations.
    virtual void setValueForKey(const QVariant &value, const QString &key) = 0;

    // Calls `callback` whenever the value under `key` changes, until `context` is destroyed or the
    // returned connection is disconnected. Objects that cannot be observed return an empty
    // connection.
    virtual QMetaObject::Connection observeValueForKey(const QString &key, QObject *context,
                                                       std::function<void()> callback)
    {
        Q_UNUSED(key);
        Q_UNUSED(context);
        Q_UNUSED(callback);
        return {};
    }
};

// The KeyValueCoding face of a QVariant that holds a QObject* implementing it, or null.
KeyValueCoding *keyValueObject(const QVariant &value);

// Walks all but the last key of `path` from `root`; null when a step yields no KeyValueCoding object.
KeyValueCoding *resolveKeyPathOwner(KeyValueCoding *root, const QString &path, QString *lastKey);

QVariant valueForKeyPath(KeyValueCoding *root, const QString &path);
// Returns false when the path does not lead to an object that owns the last key.
bool setValueForKeyPath(KeyValueCoding *root, const QVariant &value, const QString &path);
QMetaObject::Connection observeKeyPath(KeyValueCoding *root, const QString &path, QObject *context,
                                       std::function<void()> callback);

}  // namespace platform
