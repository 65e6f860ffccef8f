/*
 * Passes an enabled state on only where controlFor() finds a Control for the object, looking at
 * each object singly, so that nothing spreads to descendants.
 */
#include "enabling.hpp"

#include "control.hpp"

namespace platform {

bool respondsToSetEnabled(QObject *object)
{
    return controlFor(object) != nullptr;
}

bool setEnabledIfControl(QObject *object, bool on)
{
    Control *control = controlFor(object);
    if (!control)
        return false;
    control->setControlEnabled(on);
    return true;
}

void setEnabledForViewAndChildren(QObject *view, const QList<QObject *> &children, bool on)
{
    setEnabledIfControl(view, on);
    for (QObject *child : children)
        setEnabledIfControl(child, on);
}

}  // namespace platform
