/*
 * Exercises a notification centre that passes named posts, with an optional sender and a record of
 * values, to registered handlers. Most tests register recording handlers, post, and compare the
 * collected strings, so both the set of calls and their order are checked. The remaining tests
 * cover when a registration ends: on request, when the observer or the sender is destroyed, or
 * while a post is still being delivered.
 */
#include "platform/foundation/notification_center.hpp"

#include <gtest/gtest.h>

#include <QObject>
#include <memory>

using platform::Notification;
using platform::NotificationCenter;

namespace {

// A QObject that tells how many connections its destroyed() signal has.
class Watched : public QObject {
public:
    // receivers() is protected in QObject, so counting connections takes a subclass.
    int destroyed_listeners() const { return receivers(SIGNAL(destroyed(QObject *))); }
};

// Sets a flag when the last copy of it goes: a handler's captured state.
struct Sentinel {
    // The flag is set by the destructor of any instance, temporaries included, so the test shares
    // one instance through a shared_ptr instead of copying it.
    explicit Sentinel(bool &gone) : gone(gone) {}
    ~Sentinel() { gone = true; }
    bool &gone;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    QObject senderA;
    QObject senderB;
    QStringList calls;

    // The handler writes into the fixture through `this`, so it may only run while the fixture
    // lives. An entry reads label:name:k, and a record without "k" leaves the last part empty, as
    // in "later:n:".
    NotificationCenter::Handler recorder(const QString &label)
    {
        return [this, label](const Notification &n) {
            calls << label + ":" + n.name + ":" + n.record.value("k").toString();
        };
    }
};

TEST_F(NotificationCenterTest, SenderFilterAndAnySender)
{
    // Only the addresses of these ints matter: they identify the observers, and their values are
    // never read.
    int anyObserver = 0;
    int onlyA = 0;
    center.addObserver(&anyObserver, "changed", recorder("any"));
    center.addObserver(&onlyA, "changed", recorder("a"), &senderA);
    center.addObserver(&onlyA, "other", recorder("other"));

    center.post("changed", &senderA, {{"k", 1}});
    center.post("changed", &senderB, {{"k", 2}});
    center.post("changed", nullptr, {{"k", 3}});

    // Handlers run in the order they were registered. A post without a sender reaches "any" but
    // not the handler bound to senderA, which is why 2 and 3 each appear once.
    EXPECT_EQ(calls, (QStringList{"any:changed:1", "a:changed:1", "any:changed:2", "any:changed:3"}));
}

TEST_F(NotificationCenterTest, CarriesSenderAndRecord)
{
    const QObject *seenSender = nullptr;
    QVariantMap seenRecord;
    int observer = 0;
    center.addObserver(&observer, "n", [&](const Notification &n) {
        seenSender = n.sender;
        seenRecord = n.record;
    });
    center.post("n", &senderB, {{"key", "gap_length"}, {"value", 7}});
    EXPECT_EQ(seenSender, &senderB);
    EXPECT_EQ(seenRecord.value("key").toString(), "gap_length");
    EXPECT_EQ(seenRecord.value("value").toInt(), 7);
}

TEST_F(NotificationCenterTest, RemovalByNameAndSender)
{
    int observer = 0;
    center.addObserver(&observer, "x", recorder("xa"), &senderA);
    center.addObserver(&observer, "x", recorder("xb"), &senderB);
    center.addObserver(&observer, "y", recorder("y"));
    EXPECT_EQ(center.registrationCount(&observer), 3);

    center.removeObserver(&observer, "x", &senderA);
    EXPECT_EQ(center.registrationCount(&observer, "x"), 1);
    // Without a sender the removal covers every registration for the name: the one left here is
    // bound to senderB and goes too, while "y" stays.
    center.removeObserver(&observer, "x");
    EXPECT_EQ(center.registrationCount(&observer, "x"), 0);
    EXPECT_EQ(center.registrationCount(&observer, "y"), 1);
    center.removeObserver(&observer);
    EXPECT_EQ(center.registrationCount(&observer), 0);

    center.post("x", &senderB);
    center.post("y");
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(NotificationCenterTest, QObjectObserverRemovedWhenDestroyed)
{
    auto observer = std::make_unique<QObject>();
    // Kept because reset() empties the pointer; afterwards the address serves only as a lookup key
    // and is not dereferenced here.
    const void *address = observer.get();
    center.addObserver(observer.get(), "n", recorder("gone"));
    center.addObserver(observer.get(), "m", recorder("gone"));
    observer.reset();

    EXPECT_EQ(center.registrationCount(address), 0);
    center.post("n");
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(NotificationCenterTest, RegistrationForSenderEndsWithSender)
{
    int observer = 0;
    auto sender = std::make_unique<QObject>();
    center.addObserver(&observer, "n", recorder("s"), sender.get());
    // The observer is still there; the end of the sender alone must drop the registration bound to
    // it.
    sender.reset();
    EXPECT_EQ(center.registrationCount(&observer), 0);
}

// Observers and senders that outlive the centre keep no connection to it, so destroying them
// later cannot call into the dead centre.
TEST_F(NotificationCenterTest, ObserversOutlivingTheCentreAreSafe)
{
    Watched observer;
    Watched sender;
    {
        NotificationCenter local;
        local.addObserver(&observer, "n", recorder("x"), &sender);
        EXPECT_EQ(observer.destroyed_listeners(), 1);
        EXPECT_EQ(sender.destroyed_listeners(), 1);
    }
    EXPECT_EQ(observer.destroyed_listeners(), 0);
    EXPECT_EQ(sender.destroyed_listeners(), 0);
}

TEST_F(NotificationCenterTest, HandlerRemovingItselfMidPost)
{
    int self = 0;
    int later = 0;
    bool captured_gone = false;
    auto captured = std::make_shared<Sentinel>(captured_gone);
    center.addObserver(&self, "n", [&, captured](const Notification &n) {
        calls << "self";
        // The centre has to keep the running handler alive past this call, since the next
        // statement still reads variables through the closure.
        center.removeObserver(&self);
        // The handler's own captured state lives until the handler returns.
        calls << (captured_gone ? "captured state gone " : "captured state kept ") + n.name;
    });
    // Gives up the test's own reference, leaving the handler as the only owner. Otherwise the flag
    // could not turn true before the test ends.
    captured.reset();
    center.addObserver(&later, "n", recorder("later"));

    center.post("n");
    center.post("n");
    EXPECT_EQ(calls, (QStringList{"self", "captured state kept n", "later:n:", "later:n:"}));
    EXPECT_TRUE(captured_gone) << "the removed handler is released after its call";
}

TEST_F(NotificationCenterTest, RemovedLaterObserverIsNotCalledAndAddedOneWaitsForNextPost)
{
    int first = 0;
    int second = 0;
    int added = 0;
    center.addObserver(&first, "n", [&](const Notification &) {
        calls << "first";
        center.removeObserver(&second);
        // The handler runs on both posts; the check keeps the second one from registering `added`
        // again.
        if (center.registrationCount(&added) == 0)
            center.addObserver(&added, "n", recorder("added"));
    });
    center.addObserver(&second, "n", recorder("second"));

    center.post("n");
    EXPECT_EQ(calls, (QStringList{"first"}));
    center.post("n");
    // In the second post `added` is registered from the start, so it gets its single call after
    // "first".
    EXPECT_EQ(calls, (QStringList{"first", "first", "added:n:"}));
}

TEST_F(NotificationCenterTest, HandlerPostingDuringPost)
{
    int observer = 0;
    center.addObserver(&observer, "outer", [&](const Notification &) {
        calls << "outer";
        center.post("inner", nullptr, {{"k", "x"}});
    });
    center.addObserver(&observer, "inner", recorder("inner"));
    center.addObserver(&observer, "outer", recorder("outer2"));

    center.post("outer");
    // The nested post is delivered completely before the outer one moves on to its next handler,
    // hence "inner" between "outer" and "outer2".
    EXPECT_EQ(calls, (QStringList{"outer", "inner:inner:x", "outer2:outer:"}));
}

TEST_F(NotificationCenterTest, ObserverDestroyedByEarlierHandlerIsSkipped)
{
    int killer = 0;
    auto victim = std::make_unique<QObject>();
    // Destroys the observer whose turn comes next in this same post, so delivery must notice
    // registrations that vanish after it has begun.
    center.addObserver(&killer, "n", [&](const Notification &) { victim.reset(); });
    center.addObserver(victim.get(), "n", recorder("victim"));
    center.post("n");
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
