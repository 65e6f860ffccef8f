/*
 * Keeps three ordered lists of child widgets and translates them into linear constraints, which
 * the attached ConstraintLayout solves. The public setters and the add and remove calls only
 * change state and then invalidate the layout; the layout gets fresh constraints through the
 * provider set in the constructor, which calls arrangement(). That builds the result from the
 * current lists: first the chain along the stack's direction, then the placement of each view
 * across it. Since the provider may run during solving, the arrangement code creates no widgets.
 */
#include "platform/layout/stack_view.hpp"

namespace platform {

namespace {

// The centre area gives way to everything else, even to a container that shrinks to fit.
constexpr double kCenteringPriority = 45.0;

// Reads as first.attribute relation second.attribute + constant. A positive constant therefore
// needs the item further along the axis as `first`, which is why constraints at the end edge name
// the stack before the view.
LayoutConstraint relate(QWidget *first, LayoutAttribute firstAttribute, LayoutRelation relation, QWidget *second,
                        LayoutAttribute secondAttribute, double constant = 0.0,
                        double priority = layout_priority::required)
{
    return LayoutConstraint(first, firstAttribute, relation, second, secondAttribute, 1.0, constant, priority);
}

}  // namespace

StackView::StackView(QWidget *parent) : StackView(Qt::Horizontal, parent) {}

StackView::StackView(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), layout_(new ConstraintLayout(this)), orientation_(orientation)
{
    layout_->setConstraintProvider([this] { return arrangement(); });
}

StackView::~StackView()
{
    // The layout is a child of the stack and is destroyed by the base class, after the members
    // here are gone. Clearing the provider first keeps it from calling arrangement() on them.
    layout_->setConstraintProvider({});
}

void StackView::setOrientation(Qt::Orientation orientation)
{
    orientation_ = orientation;
    layout_->invalidateConstraints();
}

// Flags for both directions may be stored together. arrangeAcross() masks out those along the
// stack, and they come into use when the orientation changes.
void StackView::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    layout_->invalidateConstraints();
}

void StackView::setSpacing(double spacing)
{
    spacing_ = spacing;
    layout_->invalidateConstraints();
}

void StackView::setEdgeInsets(const QMarginsF &insets)
{
    edgeInsets_ = insets;
    layout_->invalidateConstraints();
}

void StackView::setDetachesHiddenViews(bool detaches)
{
    detachesHiddenViews_ = detaches;
    layout_->invalidateConstraints();
}

void StackView::addView(QWidget *view, Gravity gravity)
{
    insertView(view, -1, gravity);
}

void StackView::insertView(QWidget *view, int index, Gravity gravity)
{
    if (!view)
        return;
    // Removing first keeps a view in one area only, and makes `index` count positions without it:
    // moving A in [A, B, C] to index 2 gives [B, C, A].
    takeOut(view);
    QList<QPointer<QWidget>> &views = area(gravity);
    views.insert(index < 0 || index > views.size() ? views.size() : index, view);
    layout_->addWidget(view, QString());
    if (gravity == Gravity::Center)
        centerGuide();  // made here: the arrangement must not add children while it is solved
    layout_->invalidateConstraints();
}

void StackView::removeView(QWidget *view)
{
    if (!view)
        return;
    takeOut(view);
    // The test is on the parent, not on the areas, so a child placed only by constraints is
    // released too, while a view that has since moved to another parent stays there.
    if (view->parentWidget() == this) {
        layout_->removeWidget(view);
        view->hide();
        view->setParent(nullptr);
    }
    layout_->invalidateConstraints();
}

// Also drops entries whose widget has been destroyed. It does not invalidate the layout; the
// callers do that once their own changes are complete.
void StackView::takeOut(const QWidget *view)
{
    for (QList<QPointer<QWidget>> &views : areas_)
        views.removeIf([view](const QPointer<QWidget> &entry) { return entry.isNull() || entry == view; });
}

QList<QWidget *> StackView::views(Gravity gravity) const
{
    QList<QWidget *> result;
    // Entries can outlive their use here: the pointer turns null when the widget is destroyed, and
    // a widget may have been given another parent.
    for (const QPointer<QWidget> &view : area(gravity))
        if (view && view->parentWidget() == this)
            result.append(view);
    return result;
}

QList<QWidget *> StackView::arrangedViews() const
{
    return views(Gravity::Leading) + views(Gravity::Center) + views(Gravity::Trailing);
}

std::optional<StackView::Gravity> StackView::gravityOf(const QWidget *view) const
{
    for (Gravity gravity : {Gravity::Leading, Gravity::Center, Gravity::Trailing})
        if (views(gravity).contains(view))
            return gravity;
    return std::nullopt;
}

QList<QWidget *> StackView::placedViews(Gravity gravity) const
{
    QList<QWidget *> result = views(gravity);
    // isHidden() reads the view's own state, so views are not dropped merely because the stack
    // itself is not on screen yet.
    if (detachesHiddenViews_)
        result.removeIf([](const QWidget *view) { return view->isHidden(); });
    return result;
}

// ---- arrangement ---------------------------------------------------------------------------

QList<LayoutConstraint> StackView::arrangement()
{
    QList<LayoutConstraint> constraints;
    arrangeAlongAxis(constraints);
    for (QWidget *view : placedViews(Gravity::Leading) + placedViews(Gravity::Center) + placedViews(Gravity::Trailing))
        arrangeAcross(view, constraints);
    return constraints;
}

void StackView::arrangeAlongAxis(QList<LayoutConstraint> &out)
{
    const QList<QWidget *> leading = placedViews(Gravity::Leading);
    const QList<QWidget *> center = placedViews(Gravity::Center);
    const QList<QWidget *> trailing = placedViews(Gravity::Trailing);
    QList<QList<QWidget *>> areas;
    // Empty areas are skipped so that neighbours in `areas` are the ones that really meet. With no
    // centre views, the trailing area keeps its distance from the leading one directly.
    for (const QList<QWidget *> &views : {leading, center, trailing}) {
        if (!views.isEmpty())
            areas.append(views);
        chainArea(views, out);
    }
    if (areas.isEmpty())
        return;
    // An edge is tied exactly only if its own area has views. With trailing views alone and insets
    // of 10, the first view starts at 10 or later while the last ends exactly 10 before the
    // stack's end.
    const LayoutRelation startRelation = leading.isEmpty() ? LayoutRelation::GreaterOrEqual : LayoutRelation::Equal;
    const LayoutRelation endRelation = trailing.isEmpty() ? LayoutRelation::GreaterOrEqual : LayoutRelation::Equal;
    out.append(relate(areas.first().first(), startEdge(), startRelation, this, startEdge(), startInset()));
    out.append(relate(this, endEdge(), endRelation, areas.last().last(), endEdge(), endInset()));
    for (int i = 1; i < areas.size(); ++i)
        out.append(relate(areas[i].first(), startEdge(), LayoutRelation::GreaterOrEqual, areas[i - 1].last(), endEdge(),
                          spacing_));
    if (!center.isEmpty())
        centerArea(center, out);
}

void StackView::chainArea(const QList<QWidget *> &views, QList<LayoutConstraint> &out) const
{
    for (int i = 1; i < views.size(); ++i)
        out.append(relate(views[i], startEdge(), LayoutRelation::Equal, views[i - 1], endEdge(), spacing_));
}

// A hidden guide spans the centre area, so that the area as a whole can be centred.
void StackView::centerArea(const QList<QWidget *> &views, QList<LayoutConstraint> &out)
{
    // Reads the member instead of calling centerGuide(), which could create a child in the middle
    // of solving. Without a guide the area is still bounded by its neighbours.
    QWidget *guide = centerGuide_;
    if (!guide)
        return;
    const LayoutAttribute middle = orientation_ == Qt::Horizontal ? LayoutAttribute::CenterX : LayoutAttribute::CenterY;
    out.append(relate(guide, startEdge(), LayoutRelation::Equal, views.first(), startEdge()));
    out.append(relate(guide, endEdge(), LayoutRelation::Equal, views.last(), endEdge()));
    // Half the inset difference moves the target to the middle of the inset area: a stack 200 long
    // with insets 20 and 10 has its middle at 105, which is 100 + 5. The low priority lets the
    // area slide aside when a neighbour needs the room.
    out.append(relate(guide, middle, LayoutRelation::Equal, this, middle, (startInset() - endInset()) / 2.0,
                      kCenteringPriority));
}

QWidget *StackView::centerGuide()
{
    // The guide is a child of the stack but is in none of the areas, so views() does not list it.
    // If it was destroyed, the pointer is null and a new one is made.
    if (!centerGuide_) {
        centerGuide_ = new QWidget(this);
        centerGuide_->setObjectName(QStringLiteral("center_area_guide"));
        centerGuide_->setAttribute(Qt::WA_TransparentForMouseEvents);
        centerGuide_->hide();
        layout_->addWidget(centerGuide_);
    }
    return centerGuide_;
}

void StackView::arrangeAcross(QWidget *view, QList<LayoutConstraint> &out)
{
    const bool column = orientation_ == Qt::Vertical;
    const LayoutAttribute start = column ? LayoutAttribute::Leading : LayoutAttribute::Top;
    const LayoutAttribute end = column ? LayoutAttribute::Trailing : LayoutAttribute::Bottom;
    const LayoutAttribute middle = column ? LayoutAttribute::CenterX : LayoutAttribute::CenterY;
    const double startInset = column ? edgeInsets_.left() : edgeInsets_.top();
    const double endInset = column ? edgeInsets_.right() : edgeInsets_.bottom();
    // AlignJustify belongs to the horizontal mask, so it has no effect in a row; top and bottom
    // together fill a row instead. No remaining flag means centred.
    const Qt::Alignment flags = alignment_ & (column ? Qt::AlignHorizontal_Mask : Qt::AlignVertical_Mask);
    const bool fill = flags & Qt::AlignJustify;
    const bool atStart = fill || (flags & (Qt::AlignLeft | Qt::AlignTop));
    const bool atEnd = fill || (flags & (Qt::AlignRight | Qt::AlignBottom | Qt::AlignBaseline));

    out.append(
        relate(view, start, atStart ? LayoutRelation::Equal : LayoutRelation::GreaterOrEqual, this, start, startInset));
    out.append(relate(this, end, atEnd ? LayoutRelation::Equal : LayoutRelation::GreaterOrEqual, view, end, endInset));
    // The two inequalities above keep a centred view inside the insets, and this fixes its middle.
    // With height 100 and insets 10 and 20 it lies at 45, halfway between 10 and 80.
    if (!atStart && !atEnd)
        out.append(relate(view, middle, LayoutRelation::Equal, this, middle, (startInset - endInset) / 2.0));
}

LayoutAttribute StackView::startEdge() const
{
    return orientation_ == Qt::Horizontal ? LayoutAttribute::Leading : LayoutAttribute::Top;
}

LayoutAttribute StackView::endEdge() const
{
    return orientation_ == Qt::Horizontal ? LayoutAttribute::Trailing : LayoutAttribute::Bottom;
}

double StackView::startInset() const
{
    return orientation_ == Qt::Horizontal ? edgeInsets_.left() : edgeInsets_.top();
}

double StackView::endInset() const
{
    return orientation_ == Qt::Horizontal ? edgeInsets_.right() : edgeInsets_.bottom();
}

}  // namespace platform
