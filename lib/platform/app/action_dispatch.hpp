#pragma once
// Actions named by selector strings, resolved by name when they are sent: a name that ends in ":"
// names an operation that takes the sender, a name without it an operation without arguments.
//
// A receiver answers an action in this order:
//  1. an extension given to the object at run time (installActionExtension), which answers before
//     the object's own class does;
//  2. the object itself when it is an ActionResponder;
//  3. a slot or Q_INVOKABLE method of the object named like the selector without its ":", taking
//     a QObject* (the sender) for a name with ":", nothing otherwise.

#include <QObject>
#include <QString>

namespace platform {

class ActionResponder {
public:
    virtual ~ActionResponder() = default;
    // Performs the action when this object answers it; returns false when it does not.
    virtual bool performAction(const QString &selector, QObject *sender) = 0;
    // Whether performAction would answer the selector, asked without performing it (a menu item's
    // enabled state). A responder that does not say answers nothing when asked, though it is still
    // tried when an action is sent to it.
    virtual bool answersAction(const QString &selector) const
    {
        Q_UNUSED(selector);
        return false;
    }
};

// Makes `extension` (a QObject that is an ActionResponder) answer actions sent to `object` before
// the object's own operations. The extension is looked up through a property of the object, so it
// must live as long as the object (make it a child of the object).
void installActionExtension(QObject *object, QObject *extension);
QObject *actionExtension(const QObject *object);

// Whether the receiver answers the selector by one of the three ways above (a responder by its
// answersAction).
bool respondsToAction(QObject *receiver, const QString &selector);

// Sends the action to the target with the sender. Without a target the action travels up the
// sender's chain of parents to the first object that answers it. Returns false when nobody answered.
bool sendAction(const QString &selector, QObject *target, QObject *sender);

}  // namespace platform
