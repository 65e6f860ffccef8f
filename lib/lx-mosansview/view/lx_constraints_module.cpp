/*
 * Suspends and restores the constraints a view holds, and writes points and rectangles as text.
 * deactivate_all_constraints takes a snapshot that activate_all_constraints installs again;
 * neither activating nor remove_all_constraints clears that snapshot.
 */
#include "lx_constraints_module.hpp"

#include <QLocale>
#include <QWidget>
#include <cmath>

void LXConstraintsModule::activate_all_constraints()
{
    QWidget *view = constraints_view();
    if (view && old_constraints_)
        LXLayoutBridge::activate_constraints(view, *old_constraints_);
}

void LXConstraintsModule::deactivate_all_constraints()
{
    QWidget *view = constraints_view();
    if (!view)
        return;
    // The snapshot has to be taken before uninstalling, since it is read from what the view holds
    // at that moment.
    old_constraints_ = LXLayoutBridge::constraints_held_by(view);
    LXLayoutBridge::deactivate_constraints(*old_constraints_);
}

void LXConstraintsModule::remove_all_constraints()
{
    if (QWidget *view = constraints_view())
        LXLayoutBridge::remove_constraints_held_by(view);
}

namespace {

QString float_text(double value)
{
    // The 1e15 bound keeps the cast to qint64 in range. Fractions, larger numbers, infinities and
    // NaN take the shortest form that reads back as the same double, so 0.5 stays 0.5.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString LXConstraintsModule::debug_point(double first, double second)
{
    return QStringLiteral("[") + float_text(first) + QStringLiteral(" / ") + float_text(second) + QStringLiteral("]");
}

QString LXConstraintsModule::debug_rect(const QRectF &rect)
{
    return QStringLiteral("origin: ") + debug_point(rect.topLeft()) + QStringLiteral(" size: ") +
           debug_point(rect.size());
}

QString LXConstraintsModule::debug_rect(const QWidget *view)
{
    return debug_rect(QRectF(view->geometry()));
}
