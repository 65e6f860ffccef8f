/*
 * Checks which widgets take an enabled state and how far a change to it spreads. The first test
 * covers the predicate alone; the second applies the change to a small widget tree and reads back
 * isEnabled().
 */
#include "platform/app/enabling.hpp"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Enabling, OnlyControlsTakeAnEnabledState)
{
    QWidget plain;
    QFrame frame;
    QPushButton button;
    // QLabel derives from QFrame, yet the bare frame above must be refused, so inheriting from
    // QFrame cannot decide the answer.
    QLabel label;
    QLineEdit edit;
    EXPECT_FALSE(platform::respondsToSetEnabled(&plain));
    EXPECT_FALSE(platform::respondsToSetEnabled(&frame));
    EXPECT_FALSE(platform::respondsToSetEnabled(nullptr));
    EXPECT_TRUE(platform::respondsToSetEnabled(&button));
    EXPECT_TRUE(platform::respondsToSetEnabled(&label));
    EXPECT_TRUE(platform::respondsToSetEnabled(&edit));
}

TEST(Enabling, ReachesTheViewAndTheGivenChildrenButNotTheirDescendants)
{
    // A plain container with a button of its own and a nested plain view holding another button.
    QWidget container;
    auto *button = new QPushButton(&container);
    auto *unregistered = new QPushButton(&container);
    auto *nested = new QWidget(&container);
    auto *grandchild = new QPushButton(nested);

    platform::setEnabledForViewAndChildren(&container, {button, nested}, false);
    EXPECT_TRUE(container.isEnabled()) << "a container is no control: Qt would disable everything inside";
    EXPECT_FALSE(button->isEnabled());
    // Being a Qt child is not enough: this button was left out of the list, so it keeps its state.
    EXPECT_TRUE(unregistered->isEnabled());
    // Listed but plain, so it stays enabled; disabling it would also disable the grandchild
    // through Qt's parent propagation.
    EXPECT_TRUE(nested->isEnabled());
    EXPECT_TRUE(grandchild->isEnabled());

    platform::setEnabledForViewAndChildren(&container, {button, nested}, true);
    EXPECT_TRUE(button->isEnabled());
}
