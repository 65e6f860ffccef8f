#pragma once
// Places the children that a stack view adds through the toolkit into one of its gravity areas.
// The area is read for every child, so a change affects only children added afterwards.

#include "platform/layout/stack_view.hpp"

#include <QString>
#include <QVariant>
#include <optional>

class LXViewContainerModule;

class LXNSStackViewModule {
public:
    using Gravity = platform::StackView::Gravity;
    // Description values: the platform's numbers (1 leading/top, 2 centre, 3 trailing/bottom).
    static constexpr int NSStackViewGravityLeading = 1;
    static constexpr int NSStackViewGravityTop = 1;
    static constexpr int NSStackViewGravityCenter = 2;
    static constexpr int NSStackViewGravityTrailing = 3;
    static constexpr int NSStackViewGravityBottom = 3;
    static constexpr int NSUserInterfaceLayoutOrientationHorizontal = 0;
    static constexpr int NSUserInterfaceLayoutOrientationVertical = 1;

    virtual ~LXNSStackViewModule() = default;

    // Adds the view to the stack in the current gravity area; neither registers nor checks it.
    QWidget *add_subview_in_gravity(QWidget *view);
    // Registers the view under the name (the registration error for a missing name comes first),
    // then adds it in the given area; the stored gravity is neither read nor changed.
    void add_contained_subview_in_gravity(QWidget *view, const QString &name, Gravity gravity);

    // The area for children added from now on; an unset area becomes the trailing one when read.
    Gravity gravity();
    void set_gravity(std::optional<Gravity> gravity) { gravity_ = gravity; }

    // A gravity given in a description (a number); nullopt for nil or an unknown value.
    static std::optional<Gravity> gravity_from(const QVariant &value);
    // An orientation given in a description: a Qt::Orientation, or the platform's number.
    static std::optional<Qt::Orientation> orientation_from(const QVariant &value);

protected:
    virtual platform::StackView *stack_view() = 0;
    virtual LXViewContainerModule &stack_container() = 0;

private:
    std::optional<Gravity> gravity_;
};
