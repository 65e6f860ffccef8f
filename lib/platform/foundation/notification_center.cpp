#include "notification_center.hpp"

#include <algorithm>

namespace platform {

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::~NotificationCenter()
{
    // Observers and senders that outlive the centre must not call back into it.
    for (Entry &entry : entries_) {
        QObject::disconnect(entry.guard);
        QObject::disconnect(entry.senderGuard);
    }
}

void NotificationCenter::addObserver(const void *observer, const QString &name, Handler handler, const QObject *sender)
{
    addEntry(Entry{0, observer, name, sender, std::move(handler), {}, {}}, nullptr);
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler, const QObject *sender)
{
    addEntry(Entry{0, observer, name, sender, std::move(handler), {}, {}}, observer);
}

void NotificationCenter::addEntry(Entry entry, QObject *observerObject)
{
    entry.id = nextId_++;
    const quint64 id = entry.id;
    if (observerObject) {
        const void *observer = entry.observer;
        entry.guard =
            QObject::connect(observerObject, &QObject::destroyed, [this, observer] { removeObserver(observer); });
    }
    if (entry.sender) {
        entry.senderGuard = QObject::connect(entry.sender, &QObject::destroyed, [this, id] {
            removeEntries([id](const Entry &e) { return e.id == id; });
        });
    }
    entries_.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void *observer, const QString &name, const QObject *sender)
{
    removeEntries([&](const Entry &e) {
        return e.observer == observer && (name.isEmpty() || e.name == name) && (!sender || e.sender == sender);
    });
}

void NotificationCenter::removeEntries(const std::function<bool(const Entry &)> &matches)
{
    // Erasing the entry whose handler is running is safe: post() calls a copy of the handler.
    auto removed = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry &e) { return !matches(e); });
    for (auto it = removed; it != entries_.end(); ++it) {
        QObject::disconnect(it->guard);
        QObject::disconnect(it->senderGuard);
    }
    entries_.erase(removed, entries_.end());
}

std::vector<quint64> NotificationCenter::idsFor(const QString &name, const QObject *sender) const
{
    std::vector<quint64> ids;
    for (const Entry &entry : entries_) {
        if (entry.name == name && (!entry.sender || entry.sender == sender))
            ids.push_back(entry.id);
    }
    return ids;
}

const NotificationCenter::Entry *NotificationCenter::entryWithId(quint64 id) const
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry &e, quint64 wanted) { return e.id < wanted; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

void NotificationCenter::post(const QString &name, const QObject *sender, const QVariantMap &record)
{
    const Notification notification{name, sender, record};
    // The registrations are fixed when the post begins; each one is looked up again before its
    // call, because an earlier handler may have removed it (or its observer may have died).
    for (quint64 id : idsFor(name, sender)) {
        const Entry *entry = entryWithId(id);
        if (!entry)
            continue;
        // A copy: the handler may remove its own registration while it runs.
        const Handler handler = entry->handler;
        if (handler)
            handler(notification);
    }
}

int NotificationCenter::registrationCount(const void *observer, const QString &name) const
{
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const Entry &e) {
        return e.observer == observer && (name.isEmpty() || e.name == name);
    }));
}

}  // namespace platform
