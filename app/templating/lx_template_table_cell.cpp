#include "templating/lx_template_table_cell.hpp"

#include "formats/lx_color.hpp"

#include <QLabel>
#include <QPainter>

LXTemplateTableCell::LXTemplateTableCell(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
    setObjectName(QStringLiteral("template_cell"));
    // Only shows: clicks and double clicks go through to the table, which selects and opens.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setup_content();
}

void LXTemplateTableCell::setup_content()
{
    add_contained_subview(text_field(), TEXT_FIELD);
    constrain_views();
}

void LXTemplateTableCell::constrain_views()
{
    add_constraints(QVariantList{
        QStringLiteral("H:|-[text_field]-|"),
        QStringLiteral("V:|-(6)-[text_field]-(>=0)-|"),
    });
}

QLabel *LXTemplateTableCell::text_field()
{
    if (!text_field_) {
        text_field_ = new QLabel(QStringLiteral("-"), this);
        text_field_->setObjectName(TEXT_FIELD);
        text_field_->setTextFormat(Qt::PlainText);  // titles are text, never markup
        text_field_->setWordWrap(true);
        // At the top of the row, however many lines the label was given room for.
        text_field_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Painted in the colour set_text_color gives, whatever role the table's background has (in
        // the table's viewport a label would otherwise paint in the palette's Text colour).
        text_field_->setForegroundRole(QPalette::WindowText);
    }
    return text_field_;
}

void LXTemplateTableCell::set_text_color(const QColor &color)
{
    QPalette palette = text_field()->palette();
    palette.setColor(QPalette::WindowText, color);
    text_field()->setPalette(palette);
}

void LXTemplateTableCell::highlight()
{
    set_text_color(LXColor::whiteColor());
}

void LXTemplateTableCell::unhighlight()
{
    set_text_color(unavailable_ ? QColor::fromRgbF(0.5F, 0.5F, 0.5F) : LXColor::blackColor());
}

void LXTemplateTableCell::set_unavailable(bool unavailable)
{
    unavailable_ = unavailable;
    unhighlight();
}

QList<QLineF> LXTemplateTableCell::separator_lines() const
{
    const qreal bottom = QWidget::height() - 0.5;
    QList<QLineF> lines{QLineF(0, bottom, QWidget::width(), bottom)};
    if (row_ == 0)
        lines.append(QLineF(0, 0.5, QWidget::width(), 0.5));
    return lines;
}

void LXTemplateTableCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(LXColor::inspector_separator(), 1.0));
    painter.drawLines(separator_lines());
}
