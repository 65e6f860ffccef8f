#pragma once
// The attributes of a view that layout constraints relate, and the relations between them. The
// numbers are the desktop platform's, so that an alignment option bit is 1 << attribute.

#include <QString>
#include <optional>

namespace platform {

enum class LayoutAttribute {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,   // left, or right under a right-to-left layout direction
    Trailing = 6,  // right, or left under a right-to-left layout direction
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
    LastBaseline = 11,   // taken as the bottom edge
    FirstBaseline = 12,  // taken as the bottom edge too
};

enum class LayoutRelation { LessOrEqual = -1, Equal = 0, GreaterOrEqual = 1 };

// The axis an attribute measures along; none for NotAnAttribute.
std::optional<Qt::Orientation> layoutAxis(LayoutAttribute attribute);
bool isSizeAttribute(LayoutAttribute attribute);
// Leading and trailing follow the layout direction; left and right do not. One constraint must
// not mix the two kinds.
bool isDirectionalAttribute(LayoutAttribute attribute);
bool isAbsoluteHorizontalEdge(LayoutAttribute attribute);

QString layoutAttributeName(LayoutAttribute attribute);
QString layoutRelationText(LayoutRelation relation);

}  // namespace platform
