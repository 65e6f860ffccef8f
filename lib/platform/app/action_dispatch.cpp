/*
 * Delivers an action named by a string to an object that answers it. With a target, only that
 * object is tried; without one, the sender's ancestors are tried from the nearest up, and the
 * first success ends the search. A candidate is tried through its extension, then its own
 * responder interface, then a method found through Qt's meta-object. respondsToAction asks in the
 * same order without performing anything.
 */
#include "action_dispatch.hpp"

#include <QMetaMethod>
#include <QPointer>

namespace platform {

namespace {

constexpr const char *kExtensionProperty = "_platform_action_extension";

QString methodName(const QString &selector)
{
    return selector.endsWith(u':') ? selector.chopped(1) : selector;
}

// The index of the invokable method the selector names, or -1.
int invokableIndex(const QObject *receiver, const QString &selector)
{
    const QString name = methodName(selector);
    if (name.isEmpty())
        return -1;
    // "save:" looks up "save(QObject*)" and "save" looks up "save()". The signature is normalized
    // because indexOfMethod compares against normalized ones.
    const QByteArray signature = selector.endsWith(u':') ? (name + QStringLiteral("(QObject*)")).toLatin1()
                                                         : (name + QStringLiteral("()")).toLatin1();
    return receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature.constData()));
}

bool invokeByName(QObject *receiver, const QString &selector, QObject *sender)
{
    const int index = invokableIndex(receiver, selector);
    if (index < 0)
        return false;
    const QMetaMethod method = receiver->metaObject()->method(index);
    // A direct connection runs the method before invoke returns. The result tells whether the call
    // was made; a value returned by the method itself is not looked at.
    if (selector.endsWith(u':'))
        return method.invoke(receiver, Qt::DirectConnection, Q_ARG(QObject *, sender));
    return method.invoke(receiver, Qt::DirectConnection);
}

bool performOn(QObject *receiver, const QString &selector, QObject *sender)
{
    if (QObject *extension = actionExtension(receiver)) {
        if (auto *responder = dynamic_cast<ActionResponder *>(extension);
            responder && responder->performAction(selector, sender))
            return true;
    }
    if (auto *responder = dynamic_cast<ActionResponder *>(receiver);
        responder && responder->performAction(selector, sender))
        return true;
    return invokeByName(receiver, selector, sender);
}

}  // namespace

void installActionExtension(QObject *object, QObject *extension)
{
    // The QPointer turns null when the extension is destroyed, so a later lookup finds no
    // extension instead of a dangling pointer.
    object->setProperty(kExtensionProperty, QVariant::fromValue(QPointer<QObject>(extension)));
}

QObject *actionExtension(const QObject *object)
{
    if (!object)
        return nullptr;
    const QVariant stored = object->property(kExtensionProperty);
    return stored.isValid() ? stored.value<QPointer<QObject>>().data() : nullptr;
}

bool respondsToAction(QObject *receiver, const QString &selector)
{
    if (!receiver)
        return false;
    // Responders answer by performing; they are asked through answersAction, which has no effect.
    if (const auto *responder = dynamic_cast<const ActionResponder *>(actionExtension(receiver));
        responder && responder->answersAction(selector))
        return true;
    if (const auto *responder = dynamic_cast<const ActionResponder *>(receiver);
        responder && responder->answersAction(selector))
        return true;
    return invokableIndex(receiver, selector) >= 0;
}

bool sendAction(const QString &selector, QObject *target, QObject *sender)
{
    if (selector.isEmpty())
        return false;
    if (target)
        return performOn(target, selector, sender);
    // The search starts at the parent: the sender itself is not asked, and a null sender gives
    // false at once.
    for (QObject *receiver = sender ? sender->parent() : nullptr; receiver; receiver = receiver->parent()) {
        if (performOn(receiver, selector, sender))
            return true;
    }
    return false;
}

}  // namespace platform
