#pragma once
// Layout constraints from visual-format strings, e.g. "H:|-[label]-8-[field(>=100)]-|".
//
// "|" stands for the superview of the views the string names (their parent widget), whatever
// view later holds the constraints. "-" alone is the standard spacing: 8 between two views and
// 20 between a view and the superview's edge. Horizontal strings run from the leading to the
// trailing edge unless a direction option says otherwise. A view predicate sets the view's width
// (height in "V:" strings), either to a constant or, by naming another view, to that view's.

#include "platform/layout/layout_constraint.hpp"

#include <QHash>
#include <QList>
#include <QString>

namespace platform {

class VisualFormat {
public:
    // Option bits as the desktop platform numbers them: align-all bits are 1 << attribute.
    enum Option : quint32 {
        AlignAllLeft = 1u << 1,
        AlignAllRight = 1u << 2,
        AlignAllTop = 1u << 3,
        AlignAllBottom = 1u << 4,
        AlignAllLeading = 1u << 5,
        AlignAllTrailing = 1u << 6,
        AlignAllCenterX = 1u << 9,
        AlignAllCenterY = 1u << 10,
        AlignAllLastBaseline = 1u << 11,  // taken as the bottom edge
        AlignAllBaseline = AlignAllLastBaseline,
        AlignAllFirstBaseline = 1u << 12,  // taken as the bottom edge too
        AlignmentMask = 0xFFFFu,
        DirectionLeadingToTrailing = 0u << 16,
        DirectionLeftToRight = 1u << 16,
        DirectionRightToLeft = 2u << 16,
        DirectionMask = 3u << 16,
    };
    using Options = quint32;
    using Metrics = QHash<QString, double>;
    using Views = QHash<QString, QWidget *>;

    static constexpr double standardSpacing = 8.0;            // between two sibling views
    static constexpr double standardSuperviewSpacing = 20.0;  // between a view and its superview's edge

    // The constraints of `format`; throws VisualFormatError when the string cannot be read, names
    // a view or metric that is not given, uses "|" for a view without a parent, or asks for an
    // alignment along its own axis.
    static QList<LayoutConstraint> constraints(const QString &format, Options options = 0, const Metrics &metrics = {},
                                               const Views &views = {});
};

}  // namespace platform
