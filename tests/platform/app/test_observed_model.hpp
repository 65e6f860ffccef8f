/*
 * Resolves a two-part key path in two steps: TestObservedModel returns the TestValue stored under
 * the first key, and that object answers "value". A write ends in setValue(), which registers the
 * undo step with the model's UndoManager, stores the value and then emits changed(), the signal
 * that observeValueForKey() connects callbacks to. Undo and redo take the same route, so they are
 * announced and counted too.
 */
#pragma once
// A small observed object for binding tests: named values reachable by key path ("count.value"),
// each value an object that announces its changes and registers an undo step for each one.

#include "platform/foundation/key_value.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class TestValue : public QObject, public platform::KeyValueCoding {
    Q_OBJECT
public:
    explicit TestValue(QVariant initial) : value_(std::move(initial)) {}

    QVariant value() const { return value_; }
    void setValue(const QVariant &value)
    {
        ++writes;
        const QVariant previous = value_;
        // Undoing calls setValue() again, which registers the opposite step; this is what makes
        // redo possible. The old value is captured by copy before it is overwritten.
        if (undo)
            undo->registerUndo(this, [this, previous] { setValue(previous); });
        value_ = value;
        // Emitted after the store, so that an observer reading the value gets the new one. Equal
        // values are announced too.
        emit changed();
    }

    QVariant valueForKey(const QString &key) const override
    {
        return key == QStringLiteral("value") ? value_ : QVariant();
    }
    void setValueForKey(const QVariant &value, const QString &key) override
    {
        if (key == QStringLiteral("value"))
            setValue(value);
    }
    QMetaObject::Connection observeValueForKey(const QString &key, QObject *context,
                                               std::function<void()> callback) override
    {
        if (key != QStringLiteral("value"))
            return {};
        return connect(this, &TestValue::changed, context, std::move(callback));
    }

    QPointer<platform::UndoManager> undo;
    int writes = 0;

signals:
    void changed();

private:
    QVariant value_;
};

class TestObservedModel : public QObject, public platform::KeyValueCoding {
    Q_OBJECT
public:
    TestValue *add(const QString &key, const QVariant &initial)
    {
        auto value = std::make_unique<TestValue>(initial);
        value->undo = &undo;
        TestValue *raw = value.get();
        // Adding a key again destroys its former TestValue, and pointers returned for it earlier
        // become invalid.
        values_[key] = std::move(value);
        return raw;
    }
    QVariant valueForKey(const QString &key) const override
    {
        const auto found = values_.find(key);
        return found == values_.end() ? QVariant() : QVariant::fromValue<QObject *>(found->second.get());
    }
    void setValueForKey(const QVariant &, const QString &) override {}

    platform::UndoManager undo;

private:
    std::map<QString, std::unique_ptr<TestValue>> values_;
};
