#pragma once
// The registry of a view's named children: name to child, iterated in the order of first
// registration. Registering a name again replaces the view of that entry in place.
//
// The registry keeps its children alive as the platform's retaining registry does: a child that
// has no parent widget while the registry drops it (replaced, removed with its view, or the
// registry destroyed) is deleted, unless it is still registered under another name. A child with
// a parent belongs to that parent. remove() hands the view to the caller instead.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QWidget;

class LXViewContainer {
public:
    LXViewContainer() = default;
    ~LXViewContainer();
    LXViewContainer(const LXViewContainer &) = delete;
    LXViewContainer &operator=(const LXViewContainer &) = delete;

    QWidget *value(const QString &name) const;
    bool contains(const QString &name) const { return index_of(name) >= 0; }
    // The name of the first entry holding the view; a null text when none does.
    QString key_for(const QWidget *view) const;

    void insert(const QString &name, QWidget *view);
    // Removes the entry and hands its view to the caller (null when there is no such entry).
    QWidget *remove(const QString &name);
    // Removes the entry and disposes of its view when nothing else keeps it.
    void drop(const QString &name);

    int size() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    QStringList keys() const;
    QList<QWidget *> views() const;  // destroyed children are left out
    QList<std::pair<QString, QWidget *>> entries() const;
    // The registry as the views dictionary of visual-format strings.
    QHash<QString, QWidget *> views_dictionary() const;

private:
    int index_of(const QString &name) const;
    void release(QWidget *view);

    std::vector<std::pair<QString, QPointer<QWidget>>> entries_;
};
