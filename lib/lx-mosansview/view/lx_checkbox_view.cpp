/*
 * Links a check box to its binding: user clicks are reported through userDidChangeValue, while
 * setObjectValue changes the state without announcing it.
 */
#include "lx_checkbox_view.hpp"

LXCheckboxView::LXCheckboxView(QWidget *parent) : QCheckBox(parent)
{
    // Qt emits clicked for a click but not for setChecked, so a state set by code does not come
    // back as a user change.
    connect(this, &QAbstractButton::clicked, this, [this] { atEventBoundary([this] { userDidChangeValue(); }); });
}

void LXCheckboxView::configure()
{
    const int position = view_config()["imageposition"].toInt();
    setLayoutDirection(position == NSImageRight ? Qt::RightToLeft : Qt::LeftToRight);
    setText(LXViewConfig::text_form(view_config()["ui_title"]));
}

void LXCheckboxView::set_checkbox_state(const QVariant &value)
{
    setChecked(LXViewConfig::truthy(value));
    handle_notification(this);
}

void LXCheckboxView::setObjectValue(const QVariant &value)
{
    // Unlike in set_checkbox_state, a 0 switches the box off here.
    setChecked(!LXViewConfig::is_nil(value) && value.toBool());
}
