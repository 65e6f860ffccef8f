#include "sidebar/lx_counter_view.hpp"

#include <QGridLayout>
#include <QLabel>

LXCounterView::LXCounterView(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 1);
    add_item(QStringLiteral("gaps"), loc_str(QStringLiteral("Gaps")));
    add_item(QStringLiteral("characters"), loc_str(QStringLiteral("Characters")));
    add_item(QStringLiteral("words"), loc_str(QStringLiteral("Words")));
    add_item(QStringLiteral("sentences"), loc_str(QStringLiteral("Sentences")));
    add_item(QStringLiteral("reading_time"), loc_str(QStringLiteral("Reading time")));
}

void LXCounterView::add_item(const QString &key, const QString &title)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const int row = int(keys_.size());
    auto *titleLabel = new QLabel(title, this);
    auto *valueLabel = new QLabel(this);
    valueLabel->setObjectName(key);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(titleLabel, row, 0);
    grid->addWidget(valueLabel, row, 1);
    keys_ << key;
    titles_.insert(key, titleLabel);
    values_.insert(key, valueLabel);
}

void LXCounterView::set_item_value(const QString &key, const QString &text)
{
    if (QLabel *label = values_.value(key))
        label->setText(text);
}

QString LXCounterView::item_value(const QString &key) const
{
    const QLabel *label = values_.value(key);
    return label ? label->text() : QString();
}

QString LXCounterView::item_title(const QString &key) const
{
    const QLabel *label = titles_.value(key);
    return label ? label->text() : QString();
}
