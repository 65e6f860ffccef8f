#pragma once
// Enabling as the desktop platform has it: only controls take an enabled state, and setting it
// on one object reaches that object alone. Qt's QWidget::setEnabled(false) cascades to every
// descendant, so it is never sent to a container here: plain views, frames, stacks and scroll
// areas are skipped, and their children keep their own state.

#include <QList>
#include <QObject>

namespace platform {

// Whether the object has an enabled state of its own (it is a control).
bool respondsToSetEnabled(QObject *object);

// Sets the enabled state of a control; returns false and changes nothing for anything else.
bool setEnabledIfControl(QObject *object, bool on);

// Sets the state of the view itself, when it is a control, and of each of the given children that
// is a control, in order; the children's own children are not reached through them.
void setEnabledForViewAndChildren(QObject *view, const QList<QObject *> &children, bool on);

}  // namespace platform
