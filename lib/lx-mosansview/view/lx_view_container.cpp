/*
 * Keeps named child widgets in a vector of names and guarded pointers, so iteration follows first
 * registration and a child destroyed elsewhere reads as null instead of dangling. Lookups are a
 * linear search by name. Replacing or dropping an entry ends in release(), which deletes a view
 * only when it has no parent and no entry left; remove() skips that step and gives the view away.
 */
#include "lx_view_container.hpp"

#include <QWidget>

LXViewContainer::~LXViewContainer()
{
    // A view registered under two names is collected once, since a second delete would hit freed
    // memory.
    QList<QWidget *> orphans;
    for (const auto &entry : entries_) {
        QWidget *view = entry.second;
        if (view && !view->parentWidget() && !orphans.contains(view))
            orphans.append(view);
    }
    entries_.clear();
    qDeleteAll(orphans);
}

int LXViewContainer::index_of(const QString &name) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == name)
            return int(i);
    }
    return -1;
}

QWidget *LXViewContainer::value(const QString &name) const
{
    const int i = index_of(name);
    return i < 0 ? nullptr : entries_[i].second.data();
}

QString LXViewContainer::key_for(const QWidget *view) const
{
    // Entries of destroyed children compare equal to null, so a null view would otherwise match
    // the first of them.
    if (!view)
        return QString();
    for (const auto &entry : entries_) {
        if (entry.second == view)
            return entry.first;
    }
    return QString();
}

void LXViewContainer::insert(const QString &name, QWidget *view)
{
    const int i = index_of(name);
    if (i < 0) {
        entries_.emplace_back(name, view);
        return;
    }
    QWidget *previous = entries_[i].second;
    // The new view goes in before release() runs: release() searches the entries and would keep
    // the old view if it were still listed.
    entries_[i].second = view;
    if (previous != view)
        release(previous);
}

QWidget *LXViewContainer::remove(const QString &name)
{
    const int i = index_of(name);
    if (i < 0)
        return nullptr;
    QWidget *view = entries_[i].second;
    entries_.erase(entries_.begin() + i);
    return view;
}

void LXViewContainer::drop(const QString &name)
{
    release(remove(name));
}

void LXViewContainer::release(QWidget *view)
{
    if (view && !view->parentWidget() && key_for(view).isNull())
        delete view;
}

QStringList LXViewContainer::keys() const
{
    QStringList result;
    for (const auto &entry : entries_)
        result.append(entry.first);
    return result;
}

QList<QWidget *> LXViewContainer::views() const
{
    QList<QWidget *> result;
    for (const auto &entry : entries_) {
        if (entry.second)
            result.append(entry.second);
    }
    return result;
}

QList<std::pair<QString, QWidget *>> LXViewContainer::entries() const
{
    QList<std::pair<QString, QWidget *>> result;
    for (const auto &entry : entries_)
        result.append({entry.first, entry.second.data()});
    return result;
}

QHash<QString, QWidget *> LXViewContainer::views_dictionary() const
{
    QHash<QString, QWidget *> result;
    for (const auto &entry : entries_) {
        if (entry.second)
            result.insert(entry.first, entry.second);
    }
    return result;
}
