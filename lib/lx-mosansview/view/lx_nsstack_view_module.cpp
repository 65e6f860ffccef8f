/*
 * Puts views into a gravity area of the stack and reads gravities and orientations out of
 * description values. The stored gravity steers only add_subview_in_gravity; the contained variant
 * takes its area as an argument.
 */
#include "lx_nsstack_view_module.hpp"

#include "lx_view_container_module.hpp"

QWidget *LXNSStackViewModule::add_subview_in_gravity(QWidget *view)
{
    stack_view()->addView(view, gravity());
    return view;
}

void LXNSStackViewModule::add_contained_subview_in_gravity(QWidget *view, const QString &name, Gravity gravity)
{
    stack_container().add_view_to_container(view, name);
    stack_view()->addView(view, gravity);
}

LXNSStackViewModule::Gravity LXNSStackViewModule::gravity()
{
    if (!gravity_)
        gravity_ = Gravity::Trailing;
    return *gravity_;
}

std::optional<LXNSStackViewModule::Gravity> LXNSStackViewModule::gravity_from(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Gravity>())
        return value.value<Gravity>();
    bool ok = false;
    const int number = value.toInt(&ok);
    // Text that holds a number converts too: "2" gives the centre, while 0, 4 and "abc" give
    // nullopt.
    if (!ok || number < NSStackViewGravityLeading || number > NSStackViewGravityTrailing)
        return std::nullopt;
    return Gravity(number);
}

std::optional<Qt::Orientation> LXNSStackViewModule::orientation_from(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Qt::Orientation>())
        return value.value<Qt::Orientation>();
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The numbers cannot be cast: here 0 is horizontal and 1 vertical, but Qt::Horizontal is 1 and
    // Qt::Vertical is 2.
    if (number == NSUserInterfaceLayoutOrientationHorizontal)
        return Qt::Horizontal;
    if (number == NSUserInterfaceLayoutOrientationVertical)
        return Qt::Vertical;
    return std::nullopt;
}
