/*
 * Sorts layout attributes by axis and kind and gives attributes and relations their text form.
 * Each function is a pure mapping from its argument, with no shared state. The switches name every
 * enumerator and have no default, so a compiler that checks switches can point out a newly added
 * one; whatever no case returns for reaches the return at the end.
 */
#include "platform/layout/layout_attribute.hpp"

namespace platform {

std::optional<Qt::Orientation> layoutAxis(LayoutAttribute attribute)
{
    switch (attribute) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Right:
    case LayoutAttribute::Leading:
    case LayoutAttribute::Trailing:
    case LayoutAttribute::Width:
    case LayoutAttribute::CenterX:
        return Qt::Horizontal;
    case LayoutAttribute::Top:
    case LayoutAttribute::Bottom:
    case LayoutAttribute::Height:
    case LayoutAttribute::CenterY:
    case LayoutAttribute::LastBaseline:
    case LayoutAttribute::FirstBaseline:
        return Qt::Vertical;
    // An empty result means no axis, so callers must test it before reading the orientation.
    case LayoutAttribute::NotAnAttribute:
        break;
    }
    return std::nullopt;
}

// Sizes are lengths; the other real attributes are positions along an axis.
bool isSizeAttribute(LayoutAttribute attribute)
{
    return attribute == LayoutAttribute::Width || attribute == LayoutAttribute::Height;
}

bool isDirectionalAttribute(LayoutAttribute attribute)
{
    return attribute == LayoutAttribute::Leading || attribute == LayoutAttribute::Trailing;
}

// CenterX and Width answer false both here and in isDirectionalAttribute, so they belong to
// neither side of the left/leading split.
bool isAbsoluteHorizontalEdge(LayoutAttribute attribute)
{
    return attribute == LayoutAttribute::Left || attribute == LayoutAttribute::Right;
}

QString layoutAttributeName(LayoutAttribute attribute)
{
    switch (attribute) {
    case LayoutAttribute::Left:
        return QStringLiteral("left");
    case LayoutAttribute::Right:
        return QStringLiteral("right");
    case LayoutAttribute::Top:
        return QStringLiteral("top");
    case LayoutAttribute::Bottom:
        return QStringLiteral("bottom");
    case LayoutAttribute::Leading:
        return QStringLiteral("leading");
    case LayoutAttribute::Trailing:
        return QStringLiteral("trailing");
    case LayoutAttribute::Width:
        return QStringLiteral("width");
    case LayoutAttribute::Height:
        return QStringLiteral("height");
    case LayoutAttribute::CenterX:
        return QStringLiteral("centerX");
    case LayoutAttribute::CenterY:
        return QStringLiteral("centerY");
    case LayoutAttribute::LastBaseline:
        return QStringLiteral("lastBaseline");
    case LayoutAttribute::FirstBaseline:
        return QStringLiteral("firstBaseline");
    case LayoutAttribute::NotAnAttribute:
        break;
    }
    return QStringLiteral("notAnAttribute");
}

QString layoutRelationText(LayoutRelation relation)
{
    switch (relation) {
    case LayoutRelation::LessOrEqual:
        return QStringLiteral("<=");
    case LayoutRelation::GreaterOrEqual:
        return QStringLiteral(">=");
    case LayoutRelation::Equal:
        // Equal shares the final return, so a value outside the enumeration also reads as ==.
        break;
    }
    return QStringLiteral("==");
}

}  // namespace platform
