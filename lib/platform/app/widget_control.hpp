#pragma once
// The control face of a standard Qt control that is not a platform::Control by its class: push
// buttons and check boxes, line edits, combo boxes, sliders and labels. One adapter per widget,
// a child of it, made on first use. The user-only signals send the action: a click, Return in a
// line edit, a choice in a combo box, a move of a slider by mouse, wheel or keys.

#include "control.hpp"

#include <QObject>

class QAbstractSlider;

namespace platform {

class WidgetControl : public QObject, public Control {
    Q_OBJECT
public:
    // The adapter of a standard control, made when needed; null for any other object.
    static WidgetControl *adapterFor(QObject *object);

    QWidget *controlWidget() const override { return widget_; }
    QVariant objectValue() const override;
    void setObjectValue(const QVariant &value) override;
    QStringList exposedBindings() const override;

private:
    explicit WidgetControl(QWidget *widget);
    void connectUserSignals();
    void connectSlider(QAbstractSlider *slider);

    QWidget *widget_;
    bool sliderActionPending_ = false;
};

}  // namespace platform
