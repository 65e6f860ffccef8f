#pragma once
// A synchronous notification centre: observers register for a name, optionally only for
// one sender, and every post calls their handlers before it returns. Main thread only.

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace platform {

struct Notification {
    QString name;
    const QObject *sender = nullptr;  // who posted; may be null
    QVariantMap record;               // the key/value record carried by the post
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification &)>;

    NotificationCenter() = default;
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // The centre that the whole program shares.
    static NotificationCenter &defaultCenter();

    // Registers `handler` of `observer` for `name`. With a `sender`, only posts from that sender
    // reach it; with none, posts from any sender do. A QObject observer is removed by itself when
    // it is destroyed; any other observer removes itself with removeObserver before it dies.
    // A registration for one sender ends when that sender is destroyed, so an object later made
    // at the same address does not reach it.
    void addObserver(const void *observer, const QString &name, Handler handler, const QObject *sender = nullptr);
    void addObserver(QObject *observer, const QString &name, Handler handler, const QObject *sender = nullptr);

    // Removes the observer's registrations for `name` (every name when empty), for `sender`
    // (every sender when null).
    void removeObserver(const void *observer, const QString &name = {}, const QObject *sender = nullptr);

    // Calls, in registration order, every handler registered for the name and the sender at the
    // time of the post. A handler removed by an earlier handler of the same post is not called;
    // one added during the post is called from the next post on. Handlers may post again.
    void post(const QString &name, const QObject *sender = nullptr, const QVariantMap &record = {});

    // Number of registrations of an observer (for every name when `name` is empty).
    int registrationCount(const void *observer, const QString &name = {}) const;

private:
    struct Entry {
        quint64 id;
        const void *observer;
        QString name;
        const QObject *sender;
        Handler handler;
        QMetaObject::Connection guard;        // removes the entry when the observer dies
        QMetaObject::Connection senderGuard;  // removes the entry when its sender dies
    };
    void addEntry(Entry entry, QObject *observerObject);
    void removeEntries(const std::function<bool(const Entry &)> &matches);
    std::vector<quint64> idsFor(const QString &name, const QObject *sender) const;
    const Entry *entryWithId(quint64 id) const;

    std::vector<Entry> entries_;  // ordered by id, which is the registration order
    quint64 nextId_ = 1;
};

}  // namespace platform
