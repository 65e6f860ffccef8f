/*
 * Passes the toolkit's layout calls on to the platform's constraint layout and adds one mark of
 * its own. use_constraints_only puts that mark on a view, and add_subview reads it to decide
 * whether the view joins its parent's constraint layout. A view that has a parent when it is
 * marked joins at once, unless it is a window; one without a parent joins when it is added.
 */
#include "lx_layout_bridge.hpp"

#include "platform/layout/constraint_layout.hpp"
#include "platform/layout/visual_format.hpp"
#include "platform/layout/visual_format_error.hpp"

#include <QWidget>

namespace {

// A dynamic property carries the mark, so it lives and dies with the widget and needs no table
// here.
constexpr const char *kConstraintsOnly = "_lx_constraints_only";

platform::VisualFormat::Metrics metrics_from(const QVariantMap &metrics)
{
    platform::VisualFormat::Metrics result;
    for (auto it = metrics.constBegin(); it != metrics.constEnd(); ++it)
        result.insert(it.key(), it.value().toDouble());
    return result;
}

void join_constraint_layout(QWidget *parent, QWidget *view, const QString &name)
{
    platform::ConstraintLayout *layout = platform::ConstraintLayout::ensure(parent);
    // An index of 0 or more means the layout holds the view already. Marking a view and then
    // adding it therefore enters it once, and a name passed the second time is not applied.
    if (!layout || layout->indexOf(view) >= 0)
        return;
    if (name.isEmpty())
        layout->addWidget(view);
    else
        layout->addWidget(view, name);
}

}  // namespace

LXLayoutBridge::Constraints LXLayoutBridge::constraints_with_visual_format(const QString &format, quint32 options,
                                                                           const QVariantMap &metrics,
                                                                           const QHash<QString, QWidget *> &views)
{
    try {
        return platform::VisualFormat::constraints(format, options, metrics_from(metrics), views);
    } catch (const platform::VisualFormatError &error) {
        // Callers need to know Failure alone for an unreadable format; exceptions of other types
        // pass through unchanged.
        throw Failure(platform::VisualFormatError::name(), QString::fromStdString(error.what()));
    }
}

void LXLayoutBridge::add_constraints(QWidget *holder, const Constraints &constraints)
{
    platform::ConstraintLayout::install(constraints, holder);
}

LXLayoutBridge::Constraints LXLayoutBridge::constraints_held_by(const QWidget *holder)
{
    return platform::ConstraintLayout::installedBy(holder);
}

void LXLayoutBridge::remove_constraints_held_by(const QWidget *holder)
{
    platform::ConstraintLayout::uninstallAllHeldBy(holder);
}

void LXLayoutBridge::activate_constraints(QWidget *holder, const Constraints &constraints)
{
    platform::ConstraintLayout::install(constraints, holder);
}

void LXLayoutBridge::deactivate_constraints(const Constraints &constraints)
{
    platform::ConstraintLayout::uninstall(constraints);
}

void LXLayoutBridge::use_constraints_only(QWidget *view, const QString &name)
{
    view->setProperty(kConstraintsOnly, true);
    // A window can have a parent too, but Qt places it on its own and not inside that parent, so
    // it stays out of the layout.
    if (QWidget *parent = view->parentWidget(); parent && !view->isWindow())
        join_constraint_layout(parent, view, name);
}

bool LXLayoutBridge::uses_constraints_only(const QWidget *view)
{
    return view->property(kConstraintsOnly).toBool();
}

void LXLayoutBridge::add_subview(QWidget *parent, QWidget *view, const QString &name)
{
    // Qt hides a widget when its parent changes, which is why show() has to follow below.
    if (view->parentWidget() != parent)
        view->setParent(parent);
    if (uses_constraints_only(view))
        join_constraint_layout(parent, view, name);
    view->show();
}

bool LXLayoutBridge::has_ambiguous_layout(const QWidget *)
{
    // The engine reports no ambiguity of its own; every child counts as placed.
    return false;
}
