#pragma once
// Lets a view drop the layout constraints it holds before it lays itself out again, suspend them
// and restore exactly the suspended ones, and describe rectangles for diagnostics.
// "The view's constraints" are those the view itself installed (holds), not those of its
// children or its parent.

#include "lx_layout_bridge.hpp"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QWidget;

class LXConstraintsModule {
public:
    virtual ~LXConstraintsModule() = default;

    // Installs the kept constraints again; nothing happens while none are kept.
    void activate_all_constraints();
    // Keeps the view's constraints, then uninstalls them all; a second call replaces what is kept.
    void deactivate_all_constraints();
    void remove_all_constraints();
    const std::optional<LXLayoutBridge::Constraints> &old_constraints() const { return old_constraints_; }

    // "origin: [x / y] size: [w / h]"; a view is described by its frame.
    static QString debug_rect(const QRectF &rect);
    static QString debug_rect(const QWidget *view);
    // "[a / b]", each number with at least one digit after the point (200 gives 200.0).
    static QString debug_point(double first, double second);
    static QString debug_point(const QPointF &point) { return debug_point(point.x(), point.y()); }
    static QString debug_point(const QSizeF &size) { return debug_point(size.width(), size.height()); }

protected:
    // The view whose constraints these operations handle; null for an owner that is not a view.
    virtual QWidget *constraints_view() const = 0;

private:
    std::optional<LXLayoutBridge::Constraints> old_constraints_;
};
