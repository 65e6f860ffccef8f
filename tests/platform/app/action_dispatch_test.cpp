/*
 * Checks how an action named by a string finds the method that runs it. A selector with a colon
 * reaches a method that takes the sender, one without a colon a method without arguments. With a
 * target, the extension installed on it is asked first and then the target's own methods; without
 * one, the sender's parents are tried upwards. The two helper classes record who was called, and
 * the result of sendAction says whether anyone answered.
 */
#include "platform/app/action_dispatch.hpp"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Receiver : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void submit(QObject *sender) { senders.append(sender); }
    Q_INVOKABLE void cancel() { ++cancels; }
    QList<QObject *> senders;
    int cancels = 0;
};

class Responder : public QObject, public platform::ActionResponder {
public:
    using QObject::QObject;
    bool performAction(const QString &selector, QObject *sender) override
    {
        // False passes the selector on, which is how "cancel" still gets to the receiver.
        if (selector != QStringLiteral("submit:"))
            return false;
        senders.append(sender);
        return true;
    }
    QList<QObject *> senders;
};

}  // namespace

TEST(ActionDispatch, SelectorWithColonPassesTheSenderWithoutColonNothing)
{
    Receiver receiver;
    QObject sender;
    EXPECT_TRUE(platform::sendAction("submit:", &receiver, &sender));
    EXPECT_TRUE(platform::sendAction("cancel", &receiver, &sender));
    EXPECT_EQ(receiver.senders, QList<QObject *>{&sender});
    EXPECT_EQ(receiver.cancels, 1);
    // The shape must match: a sender-taking name does not reach the argument-less method.
    EXPECT_FALSE(platform::sendAction("cancel:", &receiver, &sender));
    EXPECT_FALSE(platform::sendAction("unknown", &receiver, &sender));
    EXPECT_FALSE(platform::sendAction("", &receiver, &sender));
}

TEST(ActionDispatch, ExtensionAnswersBeforeTheObjectsOwnMethods)
{
    Receiver receiver;
    auto *extension = new Responder(&receiver);
    platform::installActionExtension(&receiver, extension);
    QObject sender;
    EXPECT_TRUE(platform::sendAction("submit:", &receiver, &sender));
    EXPECT_EQ(extension->senders.size(), 1);
    EXPECT_TRUE(receiver.senders.isEmpty());
    // What the extension does not answer still reaches the object.
    EXPECT_TRUE(platform::sendAction("cancel", &receiver, &sender));
    EXPECT_EQ(receiver.cancels, 1);
    // Deleting the extension must also end its registration, or later actions would go to a
    // destroyed object. It leaves its parent as well, so the receiver does not delete it again.
    delete extension;
    EXPECT_EQ(platform::actionExtension(&receiver), nullptr);
}

TEST(ActionDispatch, WithoutTargetTheActionTravelsUpTheSendersParents)
{
    // Declared from the outermost inwards, because locals are destroyed in reverse: each child
    // leaves its parent before the parent could delete it.
    Receiver top;
    QObject middle(&top);
    QObject sender(&middle);
    EXPECT_TRUE(platform::sendAction("submit:", nullptr, &sender));
    EXPECT_EQ(top.senders, QList<QObject *>{&sender});
    EXPECT_FALSE(platform::sendAction("nothing:", nullptr, &sender));
}

#include "action_dispatch_test.moc"
