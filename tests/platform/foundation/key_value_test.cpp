/*
 * Checks the key-path functions against two small nodes, where the model's value for one key is
 * the other node. A path is walked key by key: the steps before the last must yield an object that
 * takes part in key-value coding, and the last key is then read, written or observed on that
 * object. The node logs its writes and signals changes, so the tests can tell which object was
 * reached and when a callback ran.
 */
#include "platform/foundation/key_value.hpp"

#include <gtest/gtest.h>

#include <QMap>
#include <memory>

using namespace platform;

namespace {

// A small object graph: a model whose keys name child objects ("settings") or plain values.
class Node : public QObject, public KeyValueCoding {
    Q_OBJECT
public:
    QMap<QString, QVariant> values;
    QStringList writes;

    QVariant valueForKey(const QString &key) const override { return values.value(key); }

    void setValueForKey(const QVariant &value, const QString &key) override
    {
        // Logged before the key is looked up, so a write to an unknown key still shows in the log
        // although it changes nothing and emits no signal.
        writes << key;
        if (!values.contains(key))
            return;
        values[key] = value;
        emit changed(key);
    }

    QMetaObject::Connection observeValueForKey(const QString &key, QObject *context,
                                               std::function<void()> callback) override
    {
        // The context is the receiver, so Qt drops the connection when it is destroyed. The signal
        // carries whichever key changed, and the lambda compares it: a write to "datatype" does
        // not reach a callback for "value".
        return connect(this, &Node::changed, context, [key, callback](const QString &changedKey) {
            if (changedKey == key)
                callback();
        });
    }

signals:
    void changed(const QString &);
};

class KeyPathTest : public ::testing::Test {
protected:
    Node model;
    Node setting;
    QObject plainObject;

    void SetUp() override
    {
        setting.values = {{"value", 3}, {"datatype", "integer"}};
        // Three kinds of step: a node that can be followed, a plain number and a QObject without
        // key-value coding. A path must stop at the last two.
        model.values = {{"gap_number_gaps", QVariant::fromValue<QObject *>(&setting)},
                        {"plain", 5},
                        {"foreign", QVariant::fromValue(&plainObject)}};
    }
};

TEST_F(KeyPathTest, ReadsThroughEachStep)
{
    EXPECT_EQ(valueForKeyPath(&model, "gap_number_gaps.value").toInt(), 3);
    EXPECT_EQ(valueForKeyPath(&model, "plain").toInt(), 5);
    EXPECT_EQ(keyValueObject(valueForKeyPath(&model, "gap_number_gaps")), &setting);
}

TEST_F(KeyPathTest, PathsThatLeadNowhere)
{
    for (const char *path : {"missing.value", "plain.value", "foreign.value", "", "gap_number_gaps.", ".value",
                             "gap_number_gaps..value"}) {
        SCOPED_TRACE(path);
        // Starts non-empty so that the check below proves a failed lookup clears the output
        // string.
        QString last = "stale";
        EXPECT_EQ(resolveKeyPathOwner(&model, path, &last), nullptr);
        EXPECT_TRUE(last.isEmpty());
        EXPECT_FALSE(valueForKeyPath(&model, path).isValid());
        EXPECT_FALSE(setValueForKeyPath(&model, 1, path));
    }
    EXPECT_TRUE(setting.writes.isEmpty());
    EXPECT_TRUE(model.writes.isEmpty());
    EXPECT_EQ(resolveKeyPathOwner(nullptr, "plain", nullptr), nullptr);
}

TEST_F(KeyPathTest, WritesGoToTheOwnerOfTheLastKey)
{
    QString last;
    EXPECT_EQ(resolveKeyPathOwner(&model, "gap_number_gaps.value", &last), &setting);
    EXPECT_EQ(last, "value");

    EXPECT_TRUE(setValueForKeyPath(&model, 9, "gap_number_gaps.value"));
    EXPECT_EQ(setting.values.value("value").toInt(), 9);
    EXPECT_EQ(setting.writes, QStringList{"value"});
    EXPECT_TRUE(model.writes.isEmpty());  // the model's own writer is not part of the path
}

TEST_F(KeyPathTest, ObservesTheLastKeyUntilDisconnectedOrContextDies)
{
    int calls = 0;
    auto context = std::make_unique<QObject>();
    const auto connection = observeKeyPath(&model, "gap_number_gaps.value", context.get(), [&] { ++calls; });
    ASSERT_TRUE(connection);

    setValueForKeyPath(&model, 4, "gap_number_gaps.value");
    // Same owner, different key: the signal fires again, but the count stays at 1.
    setValueForKeyPath(&model, "string", "gap_number_gaps.datatype");
    EXPECT_EQ(calls, 1);

    context.reset();
    setValueForKeyPath(&model, 5, "gap_number_gaps.value");
    EXPECT_EQ(calls, 1);

    QObject other;
    const auto second = observeKeyPath(&model, "gap_number_gaps.value", &other, [&] { ++calls; });
    QObject::disconnect(second);
    setValueForKeyPath(&model, 6, "gap_number_gaps.value");
    EXPECT_EQ(calls, 1);

    // A path without an owner gives a connection that tests false.
    EXPECT_FALSE(observeKeyPath(&model, "missing.value", &other, [&] { ++calls; }));
}

TEST(KeyValueObject, OnlyObjectsThatTakePart)
{
    Node node;
    QObject plain;
    EXPECT_EQ(keyValueObject(QVariant::fromValue<QObject *>(&node)), &node);
    EXPECT_EQ(keyValueObject(QVariant::fromValue(&node)), &node);
    EXPECT_EQ(keyValueObject(QVariant::fromValue(&plain)), nullptr);
    EXPECT_EQ(keyValueObject(QVariant::fromValue<QObject *>(nullptr)), nullptr);
    EXPECT_EQ(keyValueObject(QVariant(3)), nullptr);
    EXPECT_EQ(keyValueObject(QVariant()), nullptr);
}

}  // namespace

#include "key_value_test.moc"
