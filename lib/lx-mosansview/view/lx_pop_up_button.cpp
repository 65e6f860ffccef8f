#include "lx_pop_up_button.hpp"

#include "lx_choice_tag.hpp"
#include "platform/app/scroll_wheel.hpp"

#include <QStyleOptionComboBox>
#include <QStylePainter>

LXPopUpButton::LXPopUpButton(QWidget *parent) : QComboBox(parent)
{
    platform::keepWheelFocusAway(this);
    connect(this, &QComboBox::activated, this, [this] { atEventBoundary([this] { user_chose(); }); });
}

LXPopUpButton *LXPopUpButton::init_with_config(const LXViewConfig &config)
{
    set_view_config(config);
    configure();
    return this;
}

void LXPopUpButton::configure()
{
    const LXViewConfig &config = view_config();
    setAction(config["action"].toString());
    setTarget(config["action_target"].value<QObject *>());
    for (const QVariant &option : config["options"].toList()) {
        const QVariantMap entry = option.toMap();
        const QVariant tag = entry.value(QStringLiteral("tag"));
        addItem(LXViewConfig::text_form(entry.value(QStringLiteral("ui_title"))),
                LXViewConfig::is_nil(tag) ? qint64(0) : LXChoiceTag::from(tag));
    }
    set_value(config["value"]);
}

qint64 LXPopUpButton::tag_at(int index) const
{
    return itemData(index).toLongLong();
}

qint64 LXPopUpButton::selected_tag() const
{
    return currentIndex() < 0 ? 0 : tag_at(currentIndex());
}

void LXPopUpButton::select_tag(qint64 tag)
{
    const int index = findData(tag);
    if (index >= 0)
        setCurrentIndex(index);
}

void LXPopUpButton::handle_value_change()
{
    // The current entry picked again (Qt activates it all the same) is no change.
    if (!isBound() || choice_is_stored(*this))
        return;
    commitBinding();
    set_value(selected_tag());
}

bool LXPopUpButton::performAction(const QString &selector, QObject *sender)
{
    if (selector == HANDLE_VALUE_CHANGE) {
        user_chose();
        return true;
    }
    return LXMosaNSView::performAction(selector, sender);
}

// As QComboBox paints itself, with the chosen entry's text shortened by "…" where it does not
// fit, instead of cut off in the middle of a glyph.
void LXPopUpButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shown_text(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QString LXPopUpButton::shown_text(const QStyleOptionComboBox &option) const
{
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The label is drawn one pixel in from each side of the field, beside the entry's icon.
    int width = field.width() - 2;
    if (!option.currentIcon.isNull())
        width -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(width, 0));
}

void LXPopUpButton::wheelEvent(QWheelEvent *event)
{
    if (platform::controlTakesWheel(this, event))
        QComboBox::wheelEvent(event);
}
