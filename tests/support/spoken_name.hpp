#pragma once
// The name a screen reader announces for a widget: its accessible interface's name, which for a
// label without an accessible name of its own is the text it shows.

#include <QAccessible>
#include <QString>
#include <QWidget>

inline QString spoken_name(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}
