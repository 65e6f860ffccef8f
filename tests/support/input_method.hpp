#pragma once
// Text that an input method commits into a widget, as a compose key or an on-screen keyboard does.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

inline void commit_input_method_text(QWidget *view, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(view, &event);
}
