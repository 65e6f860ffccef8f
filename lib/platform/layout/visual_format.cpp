/*
 * Converts a layout format string into constraints in two stages: VisualFormatParser yields views,
 * connections and predicates, and a short-lived ConstraintBuilder turns them into LayoutConstraint
 * objects. The builder settles edges, alignment options and the superview before it emits
 * anything, since the later steps depend on them. Constraints then come out in a fixed order:
 * sizes, gaps along the string, alignments. Problems it finds in the options or the superview are
 * thrown as VisualFormatError, so a caller gets no partial list.
 */
#include "platform/layout/visual_format.hpp"

#include "platform/layout/visual_format_error.hpp"
#include "platform/layout/visual_format_parser.hpp"

#include <QWidget>

namespace platform {

namespace {

// Turns a parsed format into constraints. Items of a gap are views or the superview.
class ConstraintBuilder {
public:
    // Format, parse result and view map are held by reference and must outlive the builder.
    ConstraintBuilder(const QString &format, const ParsedVisualFormat &parsed, VisualFormat::Options options,
                      const VisualFormat::Views &views)
        : format_(format), parsed_(parsed), options_(options), views_(views)
    {
    }

    QList<LayoutConstraint> build()
    {
        chooseEdges();
        // Worked out here although used last, so that a bad alignment option is reported before
        // the superview is looked up.
        const QList<LayoutAttribute> alignments = alignmentAttributes();
        QWidget *superview = resolveSuperview();
        for (const VisualFormatView &parsedView : parsed_.views)
            addSizePredicates(parsedView);
        if (parsed_.leadingSuperview)
            addGap(superview, true, view(0), false, parsed_.leadingConnection);
        // Connection i lies between views i and i + 1, so there must be fewer connections than
        // views. The links to the superview are held separately.
        for (int i = 0; i < parsed_.connections.size(); ++i)
            addGap(view(i), false, view(i + 1), false, parsed_.connections.at(i));
        if (parsed_.trailingSuperview)
            addGap(view(parsed_.views.size() - 1), false, superview, true, parsed_.trailingConnection);
        for (LayoutAttribute attribute : alignments)
            addAlignment(attribute);
        return result_;
    }

private:
    QWidget *view(int index) const { return views_.value(parsed_.views.at(index).name); }

    void chooseEdges()
    {
        // A vertical format returns before the direction option is examined, so that option
        // neither matters nor fails there.
        if (parsed_.orientation == Qt::Vertical) {
            start_ = LayoutAttribute::Top;
            end_ = LayoutAttribute::Bottom;
            return;
        }
        switch (options_ & VisualFormat::DirectionMask) {
        case VisualFormat::DirectionLeadingToTrailing:
            break;
        case VisualFormat::DirectionLeftToRight:
            start_ = LayoutAttribute::Left;
            end_ = LayoutAttribute::Right;
            break;
        case VisualFormat::DirectionRightToLeft:
            start_ = LayoutAttribute::Right;
            end_ = LayoutAttribute::Left;
            // Right to left is the one case where the string runs against the x axis, so addGap()
            // has to swap the two sides.
            reversed_ = true;
            break;
        default:
            // Reached when the direction bits match none of the choices, such as a combination of
            // them. Position 0 is used because the fault is not in the string.
            failAt(QStringLiteral("Invalid direction option"), 0);
        }
    }

    QList<LayoutAttribute> alignmentAttributes() const
    {
        QList<LayoutAttribute> attributes;
        const quint32 bits = options_ & VisualFormat::AlignmentMask;
        for (int attribute = 1; attribute <= 12; ++attribute) {
            // The bit number is the attribute's own value: bit 3 selects LayoutAttribute(3).
            // Several bits may be set, and each gives its own chain of alignments.
            if (!(bits & (1u << attribute)))
                continue;
            const auto axis = layoutAxis(LayoutAttribute(attribute));
            if (!axis || isSizeAttribute(LayoutAttribute(attribute)))
                failAt(QStringLiteral("Invalid alignment option"), 0);
            // Alignment has to be across the flow. Views in a row can share a top edge, but
            // sharing a left edge would contradict their placement one after another.
            if (*axis == parsed_.orientation)
                failAt(parsed_.orientation == Qt::Horizontal
                           ? QStringLiteral("Options mask required views to be aligned on a horizontal edge, "
                                            "which is not allowed for layout that is also horizontal.")
                           : QStringLiteral("Options mask required views to be aligned on a vertical edge, "
                                            "which is not allowed for layout that is also vertical."),
                       0);
            attributes.append(LayoutAttribute(attribute));
        }
        return attributes;
    }

    QWidget *resolveSuperview() const
    {
        QWidget *superview = nullptr;
        if (parsed_.leadingSuperview) {
            superview = view(0)->parentWidget();
            if (!superview)
                failAt(noSuperview(), parsed_.leadingSuperviewPosition);
        }
        if (parsed_.trailingSuperview) {
            QWidget *trailing = view(parsed_.views.size() - 1)->parentWidget();
            // With '|' at both ends, the first and last view must have the same parent; with only
            // a trailing one, `superview` is still null and any parent will do. Views in between
            // are not checked.
            if (!trailing || (superview && trailing != superview))
                failAt(noSuperview(), parsed_.trailingSuperviewPosition);
            superview = trailing;
        }
        // Null when the string has no '|' at all, in which case build() does not use it.
        return superview;
    }

    static QString noSuperview()
    {
        return QStringLiteral("Unable to interpret '|' character, because the related view doesn't have a superview");
    }

    LayoutAttribute sizeAttribute() const
    {
        return parsed_.orientation == Qt::Horizontal ? LayoutAttribute::Width : LayoutAttribute::Height;
    }

    void addSizePredicates(const VisualFormatView &parsedView)
    {
        QWidget *widget = views_.value(parsedView.name);
        for (const VisualFormatPredicate &predicate : parsedView.predicates) {
            // A predicate without a view name compares with a number, so a width of at least 50
            // becomes width >= 50. With a name, it compares with the same dimension of that view,
            // unscaled and without an offset.
            if (predicate.viewName.isEmpty())
                result_.append(LayoutConstraint::toConstant(widget, sizeAttribute(), predicate.relation,
                                                            predicate.constant, predicate.priority));
            else
                result_.append(LayoutConstraint(widget, sizeAttribute(), predicate.relation,
                                                views_.value(predicate.viewName), sizeAttribute(), 1.0, 0.0,
                                                predicate.priority));
        }
    }

    // The space from `before` to `after` along the flow of the string: after.start - before.end,
    // where the superview contributes its own start edge (before) or end edge (after).
    void addGap(QWidget *before, bool beforeIsSuperview, QWidget *after, bool afterIsSuperview,
                const VisualFormatConnection &connection)
    {
        const LayoutAttribute beforeEdge = beforeIsSuperview ? start_ : end_;
        const LayoutAttribute afterEdge = afterIsSuperview ? end_ : start_;
        const auto add = [&](LayoutRelation relation, double gap, double priority) {
            // Both forms keep the gap positive and the relation's sense, so "at least" stays "at
            // least". Normally after.start = before.end + gap. Reversed, it is before.left =
            // after.right + gap: with `before` starting at 200 and a gap of 8, `after` ends at
            // 192.
            if (reversed_)
                result_.append(LayoutConstraint(before, beforeEdge, relation, after, afterEdge, 1.0, gap, priority));
            else
                result_.append(LayoutConstraint(after, afterEdge, relation, before, beforeEdge, 1.0, gap, priority));
        };
        switch (connection.kind) {
        case VisualFormatConnection::Kind::Adjacent:
            add(LayoutRelation::Equal, 0.0, layout_priority::required);
            break;
        case VisualFormatConnection::Kind::Standard:
            // The standard distance to the superview's edge is a separate constant from the one
            // between two views.
            add(LayoutRelation::Equal,
                beforeIsSuperview || afterIsSuperview ? VisualFormat::standardSuperviewSpacing
                                                      : VisualFormat::standardSpacing,
                layout_priority::required);
            break;
        case VisualFormatConnection::Kind::Explicit:
            // Each predicate becomes a constraint with its own priority, so a lower and an upper
            // bound can both apply to one gap.
            for (const VisualFormatPredicate &predicate : connection.predicates)
                add(predicate.relation, predicate.constant, predicate.priority);
            break;
        }
    }

    void addAlignment(LayoutAttribute attribute)
    {
        // Linking neighbours is enough to align the whole set: for three views, the second follows
        // the first and the third the second. A single view gives nothing, and the superview takes
        // no part.
        for (int i = 1; i < parsed_.views.size(); ++i)
            result_.append(LayoutConstraint(view(i), attribute, LayoutRelation::Equal, view(i - 1), attribute));
    }

    // Being marked as not returning lets callers go on without a branch for the failed case, such
    // as using `axis` after its check.
    [[noreturn]] void failAt(const QString &reason, int position) const
    {
        throw VisualFormatError(reason, format_, position);
    }

    const QString &format_;
    const ParsedVisualFormat &parsed_;
    VisualFormat::Options options_;
    const VisualFormat::Views &views_;
    LayoutAttribute start_ = LayoutAttribute::Leading;
    LayoutAttribute end_ = LayoutAttribute::Trailing;
    bool reversed_ = false;
    QList<LayoutConstraint> result_;
};

}  // namespace

QList<LayoutConstraint> VisualFormat::constraints(const QString &format, Options options, const Metrics &metrics,
                                                  const Views &views)
{
    // Needs a name of its own because the builder keeps a reference to it until build() has
    // returned.
    const ParsedVisualFormat parsed = VisualFormatParser(format, metrics, views).parse();
    return ConstraintBuilder(format, parsed, options, views).build();
}

}  // namespace platform
