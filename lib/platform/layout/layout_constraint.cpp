/*
 * Builds constraint records, tells which views they concern and renders them as text. The
 * constructor normalises its arguments once into constant data, which the queries only read; they
 * also accept a constraint without data. Each view is recorded twice, so involves() can match by
 * address while itemsAlive() checks the view itself.
 */
#include "platform/layout/layout_constraint.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

}  // namespace

// Unnamed views get class name and address, such as QLabel:0x5a10, which keeps two of one class
// apart.
QString layoutViewName(const QWidget *view)
{
    if (!view)
        return QStringLiteral("nil");
    if (!view->objectName().isEmpty())
        return view->objectName();
    return QString::fromLatin1(view->metaObject()->className()) + QStringLiteral(":0x") +
           QString::number(quintptr(view), 16);
}

LayoutConstraint::LayoutConstraint(QWidget *first, LayoutAttribute firstAttribute, LayoutRelation relation,
                                   QWidget *second, LayoutAttribute secondAttribute, double multiplier, double constant,
                                   double priority)
{
    // Without a second attribute the second view and the multiplier are dropped, whatever was
    // passed.
    const bool constantOnly = secondAttribute == LayoutAttribute::NotAnAttribute;
    d_ = std::make_shared<const Data>(Data{
        first, constantOnly ? nullptr : second, first, constantOnly ? nullptr : second, firstAttribute, secondAttribute,
        relation, constantOnly ? 0.0 : multiplier, constant, std::clamp(priority, 1.0, layout_priority::required)});
}

LayoutConstraint LayoutConstraint::toConstant(QWidget *view, LayoutAttribute attribute, LayoutRelation relation,
                                              double constant, double priority)
{
    return LayoutConstraint(view, attribute, relation, nullptr, LayoutAttribute::NotAnAttribute, 0.0, constant,
                            priority);
}

bool LayoutConstraint::involves(const QWidget *view) const
{
    // The null test matters: a constant constraint has a null second address, which a null view
    // would otherwise match.
    return d_ && view && (d_->firstAddress == view || d_->secondAddress == view);
}

bool LayoutConstraint::itemsAlive() const
{
    // A null address means there never was a second view; a null view beside a recorded address
    // counts as gone.
    return d_ && d_->first && (d_->secondAddress == nullptr || d_->second);
}

QString LayoutConstraint::toString() const
{
    if (!d_)
        return QStringLiteral("(null constraint)");
    // A full example is a.width == 2*b.width + 8 @750; beside a second view, a multiplier of 1 and
    // a constant of 0 are left out.
    QString text = layoutViewName(d_->first) + QLatin1Char('.') + layoutAttributeName(d_->firstAttribute) +
                   QLatin1Char(' ') + layoutRelationText(d_->relation) + QLatin1Char(' ');
    if (hasSecondItem()) {
        if (d_->multiplier != 1.0)
            text += numberText(d_->multiplier) + QLatin1Char('*');
        text += layoutViewName(d_->second) + QLatin1Char('.') + layoutAttributeName(d_->secondAttribute);
        if (d_->constant != 0.0)
            text +=
                (d_->constant < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + numberText(std::abs(d_->constant));
    } else {
        text += numberText(d_->constant);
    }
    if (!isRequired())
        text += QStringLiteral(" @") + numberText(d_->priority);
    return text;
}

}  // namespace platform
