/*
 * Wraps a plain Qt widget so that it can be read, set, bound and made to send actions like the
 * platform's own controls. The first request for a widget creates its adapter, which connects to
 * the signals Qt emits for user input; later requests find it through a property on the widget.
 * Each handler runs inside atEventBoundary, and values set by the program are kept from being
 * reported as user changes.
 */
#include "widget_control.hpp"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform {

namespace {

constexpr const char *kAdapterProperty = "_platform_widget_control";

bool isStandardControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QLabel *>(w);
}

}  // namespace

WidgetControl *WidgetControl::adapterFor(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !isStandardControl(widget))
        return nullptr;
    const QVariant stored = widget->property(kAdapterProperty);
    // Reusing the stored adapter keeps the signals connected once; a second adapter would answer
    // every click as well.
    if (stored.isValid())
        return qobject_cast<WidgetControl *>(stored.value<QObject *>());
    auto *adapter = new WidgetControl(widget);
    widget->setProperty(kAdapterProperty, QVariant::fromValue<QObject *>(adapter));
    return adapter;
}

WidgetControl::WidgetControl(QWidget *widget) : QObject(widget), widget_(widget)
{
    connectUserSignals();
}

void WidgetControl::connectUserSignals()
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget_)) {
        // setChecked does not emit clicked, so showing a bound value does not come back as a user
        // change.
        connect(button, &QAbstractButton::clicked, this, [this] { atEventBoundary([this] { userDidChangeValue(); }); });
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget_)) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { atEventBoundary([this] { sendAction(); }); });
        // Qt emits this after returnPressed and also when the edit loses focus, so tabbing away
        // commits the binding without sending the action.
        connect(edit, &QLineEdit::editingFinished, this, [this] { atEventBoundary([this] { commitBinding(); }); });
    } else if (auto *combo = qobject_cast<QComboBox *>(widget_)) {
        connect(combo, &QComboBox::activated, this, [this] { atEventBoundary([this] { userDidChangeValue(); }); });
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(widget_)) {
        connectSlider(slider);
    }
}

// A user's move of a slider goes through triggerAction, which announces the action and then sets
// the value synchronously; a programmatic setValue announces nothing.
void WidgetControl::connectSlider(QAbstractSlider *slider)
{
    // The position has already moved here but the value has not. A step from 10 gives 11 against
    // 10, so a valueChanged will follow; a step up at the maximum leaves both equal, and no flag
    // stays set for a later setValue to use up.
    connect(slider, &QAbstractSlider::actionTriggered, this,
            [this, slider] { sliderActionPending_ = slider->sliderPosition() != slider->value(); });
    connect(slider, &QAbstractSlider::valueChanged, this, [this] {
        if (!sliderActionPending_)
            return;
        // Cleared before the handler runs, so a setValue made by the action itself is not taken
        // for another user move.
        sliderActionPending_ = false;
        atEventBoundary([this] { userDidChangeValue(); });
    });
    // A drag is one user action, one undoable step, however many values it passes.
    connect(slider, &QAbstractSlider::sliderPressed, this, [this] { beginUserGesture(); });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this] { endUserGesture(); });
}

QVariant WidgetControl::objectValue() const
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget_))
        return button->isChecked() ? 1 : 0;
    if (auto *edit = qobject_cast<QLineEdit *>(widget_))
        return edit->text();
    // The index is -1 while nothing is chosen.
    if (auto *combo = qobject_cast<QComboBox *>(widget_))
        return combo->currentIndex();
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget_))
        return slider->value();
    if (auto *label = qobject_cast<QLabel *>(widget_))
        return label->text();
    return {};
}

void WidgetControl::setObjectValue(const QVariant &value)
{
    // An invalid value unchecks a button, empties a text, selects a combo box's first entry and
    // sets a slider to 0, which Qt clamps to its range.
    if (auto *button = qobject_cast<QAbstractButton *>(widget_))
        button->setChecked(value.toBool());
    else if (auto *edit = qobject_cast<QLineEdit *>(widget_))
        edit->setText(value.toString());
    else if (auto *combo = qobject_cast<QComboBox *>(widget_))
        combo->setCurrentIndex(value.toInt());
    else if (auto *slider = qobject_cast<QAbstractSlider *>(widget_))
        slider->setValue(value.toInt());
    else if (auto *label = qobject_cast<QLabel *>(widget_))
        label->setText(value.toString());
}

QStringList WidgetControl::exposedBindings() const
{
    return {NSValueBinding};
}

}  // namespace platform
