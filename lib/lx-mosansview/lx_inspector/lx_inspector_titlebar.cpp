/*
 * Builds the title row from a label described by a configuration map and a triangle added by hand,
 * then ties both down with three layout strings. The triangle's state is the record of collapsed
 * or expanded: a left click reads it, flips it and passes the new state to the enclosing inspector
 * view, which moves the content. A title change goes from one stored text out to the children.
 */
#include "lx_inspector_titlebar.hpp"

#include "lx_disclose_triangle.hpp"
#include "lx_inspector_view.hpp"
#include "mosansview/view/lx_label_view.hpp"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QMouseEvent>

namespace {

// The inspectors' title grey (calibrated RGB 0.267).
QColor inspector_text_color()
{
    return QColor::fromRgbF(0.267f, 0.267f, 0.267f, 1.0f);
}

}  // namespace

LXInspectorTitlebar *LXInspectorTitlebar::create_with_title(const QVariant &title, QWidget *parent)
{
    auto *bar = new LXInspectorTitlebar(parent);
    bar->set_ui_title(title);
    return bar;
}

LXInspectorTitlebar::LXInspectorTitlebar(QWidget *parent) : QWidget(parent), ui_title_(DEFAULT_TITLE)
{
    activate_mosa_mixin();
    // The order matters: the label's configuration reads ui_title_, label() finds the label once
    // it is registered, and the layout strings refer to both children by name.
    create_contained_subviews(QVariantList{title_label_config()});
    triangle_ = new LXDiscloseTriangle;
    add_contained_subview(triangle_, DISCLOSE_TRIANGLE);
    label()->setFont(title_font());
    setup_constraints();
}

LXLabelView *LXInspectorTitlebar::label() const
{
    return qobject_cast<LXLabelView *>(get_view(LABEL));
}

QVariantMap LXInspectorTitlebar::title_label_config() const
{
    return {{QStringLiteral("var_title"), LABEL},
            {QStringLiteral("ui_title"), ui_title_},
            {QStringLiteral("text_color"), inspector_text_color()}};
}

QFont LXInspectorTitlebar::title_font()
{
    QFont font = QApplication::font();
    font.setWeight(QFont::DemiBold);
    return font;
}

QStringList LXInspectorTitlebar::layout_formats()
{
    // The label's fixed 20 with zero margins sets the bar's height; the triangle takes 5 + 9 of it
    // and the >=0 gap absorbs the remaining 6.
    return {QStringLiteral("H:|-(10@1000)-[disclose_triangle(9)]-[label(>=100)]-|"),
            QStringLiteral("V:|-(5@751)-[disclose_triangle(9)]-(>=0)-|"), QStringLiteral("V:|-(0)-[label(20)]-(0)-|")};
}

void LXInspectorTitlebar::setup_constraints()
{
    remove_all_constraints();
    add_constraints(QVariant(layout_formats()));
}

void LXInspectorTitlebar::set_ui_title(const QVariant &title)
{
    ui_title_ = LXViewConfig::text_form(title);
    if (LXLabelView *text = label()) {
        text->setText(ui_title_);
        text->setAccessibleName(ui_title_);
        text->setToolTip(ui_title_);
    }
    setAccessibleName(ui_title_);
    setToolTip(ui_title_);
    triangle_->setAccessibleName(ui_title_);
}

void LXInspectorTitlebar::click()
{
    const bool collapse = !is_hidden();
    // Set here because the inspector view leaves the triangle alone when the sender is its own
    // bar. From on, collapse is true and the triangle goes off.
    triangle_->set_state(collapse ? LXDiscloseTriangle::NSOffState : LXDiscloseTriangle::NSOnState);
    toggle_content(collapse);
}

void LXInspectorTitlebar::toggle_content(bool hidden)
{
    if (auto *inspector = qobject_cast<LXInspectorView *>(parentWidget()))
        inspector->toggle_content(this, hidden);
}

bool LXInspectorTitlebar::is_hidden() const
{
    return triangle_->state() == LXDiscloseTriangle::NSOffState;
}

void LXInspectorTitlebar::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the bar, after dragging away, cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    event->accept();
}
