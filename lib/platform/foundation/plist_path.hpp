#pragma once
// Where a value sits in a property list, for the messages of the checks that run before libplist
// reads the data: a PathStep per level on the checking code's stack, spelt out as a PlistPath only
// when a check fails.

#include "platform/foundation/archive_error.hpp"

#include <QAnyStringView>
#include <QString>

namespace platform::archive {

// Nesting of the property list itself; a keyed archive is flat (about four levels).
constexpr int MAX_PLIST_DEPTH = 32;

// Where a value sits in the property list, for messages about broken values found before libplist
// reads the data: the entries of "$objects" are "object n", the entries of a dictionary
// `member "k" of …`, and the top-level dictionary's entries go by their keys.
struct PlistPath {
    QString text;          // empty for the top level
    bool objects = false;  // the "$objects" list itself

    QString name() const { return text.isEmpty() ? QStringLiteral("the top level") : text; }

    PlistPath member(const QString &key) const
    {
        if (text.isEmpty())
            return {quoted(key), key == QLatin1String("$objects")};
        return {QStringLiteral("member %1 of %2").arg(quoted(key), text)};
    }

    PlistPath item(qint64 index) const
    {
        if (objects)
            return {QStringLiteral("object %1").arg(index)};
        if (text.isEmpty())
            return {QStringLiteral("item %1").arg(index)};
        return {QStringLiteral("item %1 of %2").arg(QString::number(index), text)};
    }

    QString dictionaryName() const { return text.isEmpty() ? QStringLiteral("the top-level dictionary") : text; }
};

// A step of the way from the top of the property list to the value being checked. The steps live
// on the stack of the checking code, and the way is spelt out only when a check fails.
struct PathStep {
    enum class Kind { Top, Member, Item, Key };
    Kind kind = Kind::Top;
    const PathStep *parent = nullptr;
    QAnyStringView key;  // of a member; the text it views outlives the step
    qint64 item = 0;     // of an item

    static PathStep memberOf(const PathStep &dictionary, QAnyStringView key)
    {
        return {Kind::Member, &dictionary, key, 0};
    }
    static PathStep itemOf(const PathStep &array, qint64 item) { return {Kind::Item, &array, {}, item}; }
    static PathStep keyOf(const PathStep &dictionary) { return {Kind::Key, &dictionary, {}, 0}; }

    PlistPath path() const
    {
        switch (kind) {
        case Kind::Member:
            return parent->path().member(key.toString());
        case Kind::Item:
            return parent->path().item(item);
        case Kind::Key:
            return {QStringLiteral("a key of %1").arg(parent->path().dictionaryName())};
        default:
            return {};
        }
    }
    QString name() const { return path().name(); }
    QString dictionaryName() const { return path().dictionaryName(); }
};

// Fails for a key given twice in one dictionary.
[[noreturn]] void failDuplicateKey(const PathStep &dictionary, const QString &key);

}  // namespace platform::archive
