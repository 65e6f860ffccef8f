/*
 * Lays out a container's children by solving linear constraints, one AxisProblem for each axis.
 * Constraints arrive through addConstraint() or install(), are vetted by accepts() and kept as
 * entries; solved() builds both problems from them, the provider and a snapshot of the children.
 * The size queries and placeChildren() then solve those same problems with different lengths and
 * strengths. Changes to constraints or items drop the problems, while a plain invalidate() keeps
 * them until solved() has compared the snapshot. Several const methods therefore change cached
 * state.
 */
#include "platform/layout/constraint_layout.hpp"

#include "platform/foundation/logging.hpp"
#include "platform/layout/axis_problem.hpp"
#include "platform/layout/layout_priority.hpp"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The constructor and destructor keep this list, which lets the static functions reach constraints
// without knowing their container. Loops walk the list itself, so nothing called inside one may
// create or destroy a ConstraintLayout.
std::vector<ConstraintLayout *> &liveLayouts()
{
    static std::vector<ConstraintLayout *> layouts;
    return layouts;
}

void report(const char *what, const LayoutConstraint &constraint)
{
    qCWarning(platformLog, "Layout: %s: %s", what, qUtf8Printable(constraint.toString()));
}

const char *huggingProperty(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? "layoutContentHuggingH" : "layoutContentHuggingV";
}

const char *compressionProperty(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? "layoutCompressionResistanceH" : "layoutCompressionResistanceV";
}

double priorityProperty(const QWidget *widget, const char *name, double fallback)
{
    // A widget without dynamic properties cannot carry a priority, so the lookup by name is
    // skipped. This runs four times per child for each snapshot.
    if (widget->dynamicPropertyNames().isEmpty())
        return fallback;
    const QVariant value = widget->property(name);
    return value.isValid() ? value.toDouble() : fallback;
}

void setPriorityProperty(QWidget *widget, const char *name, double priority)
{
    widget->setProperty(name, std::clamp(priority, 1.0, layout_priority::required));
    // A plain invalidate() is enough because priorities are part of the snapshot: solved() sees
    // the difference and rebuilds. A parent with another kind of layout, or no parent, is left
    // alone.
    if (ConstraintLayout *layout = ConstraintLayout::of(widget->parentWidget()))
        layout->invalidate();
}

int along(const QSize &size, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? size.width() : size.height();
}

// A solved length as a whole number of pixels that the content fits in.
int fittingPixels(double length)
{
    // The small allowance absorbs rounding in the solver: 100.0004 gives 100 pixels, while 100.2
    // still gives 101.
    return std::clamp(qCeil(length - 1e-3), 0, QWIDGETSIZE_MAX);
}

}  // namespace

ConstraintLayout::ConstraintLayout(QWidget *container) : QLayout(container)
{
    // Without this the style's default margins would apply and shift every child away from the
    // container's edges.
    setContentsMargins(0, 0, 0, 0);
    liveLayouts().push_back(this);
}

ConstraintLayout::~ConstraintLayout()
{
    auto &layouts = liveLayouts();
    // Leaving the list first keeps uninstall() and its relatives from reaching a destroyed layout.
    // The items belong to the layout; deleting a widget's item does not delete the widget.
    layouts.erase(std::remove(layouts.begin(), layouts.end(), this), layouts.end());
    for (QLayoutItem *item : items_)
        delete item;
}

ConstraintLayout *ConstraintLayout::of(const QWidget *container)
{
    // The cast also yields null when the container has no layout or one of another kind.
    return container ? qobject_cast<ConstraintLayout *>(container->layout()) : nullptr;
}

ConstraintLayout *ConstraintLayout::ensure(QWidget *container)
{
    if (!container)
        return nullptr;
    if (!container->layout())
        return new ConstraintLayout(container);
    // A widget holds one layout, so an existing layout of another kind is not replaced and the
    // caller gets null.
    return of(container);
}

// ---- named children ------------------------------------------------------------------------

void ConstraintLayout::addWidget(QWidget *widget, const QString &name)
{
    if (!widget)
        return;
    // A widget gets one item however often it is added, so a later call can just give it a further
    // name.
    if (indexOf(widget) < 0)
        QLayout::addWidget(widget);
    if (name.isEmpty())
        return;
    const int index = names_.indexOf(name);
    // A name in use moves to the new widget; the earlier one stays in the layout without it. The
    // two lists run in parallel and must change together.
    if (index >= 0) {
        namedWidgets_[index] = widget;
    } else {
        names_.append(name);
        namedWidgets_.append(widget);
    }
    // A widget may have several names, and nameOf() returns the first. Asking it here, and not
    // using the new name, keeps the variables labelled as variablesOf() would label them.
    nameVariables(widget, nameOf(widget));
    invalidateConstraints();
}

QWidget *ConstraintLayout::view(const QString &name) const
{
    const int index = names_.indexOf(name);
    return index >= 0 ? namedWidgets_.at(index).data() : nullptr;
}

QString ConstraintLayout::nameOf(const QWidget *widget) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (widget && namedWidgets_.at(i) == widget)
            return names_.at(i);
    return {};
}

VisualFormat::Views ConstraintLayout::views() const
{
    VisualFormat::Views result;
    for (int i = 0; i < names_.size(); ++i)
        if (QWidget *widget = namedWidgets_.at(i))
            result.insert(names_.at(i), widget);
    return result;
}

// ---- constraints ---------------------------------------------------------------------------

bool ConstraintLayout::addConstraint(const LayoutConstraint &constraint, const QObject *holder)
{
    // Vetting comes before adoption, so a refused constraint does not leave its views behind as
    // items.
    if (!accepts(constraint))
        return false;
    // The axis problems know only the container and widgets that have an item, so a child named
    // just in a constraint must become an item as well.
    adoptChild(constraint.firstItem());
    if (constraint.hasSecondItem())
        adoptChild(constraint.secondItem());
    entries_.push_back(Entry{constraint, holder});
    invalidateConstraints();
    return true;
}

void ConstraintLayout::addConstraints(const QList<LayoutConstraint> &constraints, const QObject *holder)
{
    for (const LayoutConstraint &constraint : constraints)
        addConstraint(constraint, holder);
}

QList<LayoutConstraint> ConstraintLayout::addVisualFormat(const QString &format, VisualFormat::Options options,
                                                          const VisualFormat::Metrics &metrics, const QObject *holder)
{
    // The returned list holds all parsed constraints, including those that addConstraint()
    // refused, for instance as duplicates.
    QList<LayoutConstraint> made = VisualFormat::constraints(format, options, metrics, views());
    addConstraints(made, holder);
    return made;
}

bool ConstraintLayout::removeConstraint(const LayoutConstraint &constraint)
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry &entry) { return entry.constraint == constraint; });
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    invalidateConstraints();
    return true;
}

void ConstraintLayout::removeConstraints(const QList<LayoutConstraint> &constraints)
{
    const QSet<LayoutConstraint> gone(constraints.begin(), constraints.end());
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry &entry) { return gone.contains(entry.constraint); });
    // uninstall() calls this on every live layout, so the ones that held none of the constraints
    // keep their solved problems.
    if (entries_.size() != before)
        invalidateConstraints();
}

void ConstraintLayout::removeAllConstraints()
{
    entries_.clear();
    invalidateConstraints();
}

void ConstraintLayout::removeConstraintsHeldBy(const QObject *holder)
{
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const Entry &entry) { return entry.holder == holder; });
    if (entries_.size() != before)
        invalidateConstraints();
}

void ConstraintLayout::setConstraints(const QList<LayoutConstraint> &constraints, const QObject *holder)
{
    // Entries of every holder go, not just those of the one passed in.
    entries_.clear();
    addConstraints(constraints, holder);
    // Still needed when the new list is empty or wholly refused, since addConstraints() then
    // invalidates nothing.
    invalidateConstraints();
}

QList<LayoutConstraint> ConstraintLayout::constraints() const
{
    QList<LayoutConstraint> result;
    for (const Entry &entry : entries_)
        result.append(entry.constraint);
    return result;
}

QList<LayoutConstraint> ConstraintLayout::constraintsHeldBy(const QObject *holder) const
{
    QList<LayoutConstraint> result;
    for (const Entry &entry : entries_)
        if (entry.holder == holder)
            result.append(entry.constraint);
    return result;
}

bool ConstraintLayout::hasConstraint(const LayoutConstraint &constraint) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry &entry) { return entry.constraint == constraint; });
}

void ConstraintLayout::setConstraintProvider(Provider provider)
{
    // The provider runs again for each axis of every build, so it should give consistent answers
    // and be cheap. A change in what it would return goes unnoticed until something causes a
    // rebuild.
    provider_ = std::move(provider);
    invalidateConstraints();
}

bool ConstraintLayout::accepts(const LayoutConstraint &constraint) const
{
    if (constraint.isNull() || !constraint.itemsAlive()) {
        report("constraint on a missing view dropped", constraint);
        return false;
    }
    const auto axis = layoutAxis(constraint.firstAttribute());
    if (!axis || (constraint.hasSecondItem() && layoutAxis(constraint.secondAttribute()) != axis)) {
        report("constraint between attributes of different axes dropped", constraint);
        return false;
    }
    // Leading and trailing are negated coordinates when the layout runs right to left. A child at
    // 10 with width 30 then has left 10 but leading -40, and a relation between the two kinds
    // would mean something else in each direction.
    if ((isDirectionalAttribute(constraint.firstAttribute()) &&
         isAbsoluteHorizontalEdge(constraint.secondAttribute())) ||
        (isAbsoluteHorizontalEdge(constraint.firstAttribute()) &&
         isDirectionalAttribute(constraint.secondAttribute()))) {
        report("constraint between a leading/trailing and a left/right edge dropped", constraint);
        return false;
    }
    // Deeper descendants are refused: a child's position is measured in its direct parent, so the
    // two would not share an origin.
    const bool ownFirst = isChild(constraint.firstItem()) || constraint.firstItem() == parentWidget();
    const bool ownSecond =
        !constraint.hasSecondItem() || isChild(constraint.secondItem()) || constraint.secondItem() == parentWidget();
    if (!ownFirst || !ownSecond) {
        report("constraint on a view outside the container dropped", constraint);
        return false;
    }
    if (hasConstraint(constraint)) {
        report("duplicate constraint ignored", constraint);
        return false;
    }
    return true;
}

bool ConstraintLayout::isChild(const QWidget *widget) const
{
    return widget && parentWidget() && widget->parentWidget() == parentWidget();
}

void ConstraintLayout::adoptChild(QWidget *widget)
{
    // The container can take part in constraints but must not become an item of its own layout.
    if (widget && widget != parentWidget() && indexOf(widget) < 0)
        QLayout::addWidget(widget);
}

void ConstraintLayout::forgetWidget(const QWidget *widget)
{
    // The map is keyed by address, and a later widget may be created at the same one; it must not
    // inherit these variables.
    variables_.erase(widget);
    std::erase_if(entries_, [&](const Entry &entry) { return entry.constraint.involves(widget); });
    // Going backwards keeps the indices still to be visited valid after a removal. Names whose
    // widget has since been destroyed are cleared out on the way.
    for (int i = names_.size() - 1; i >= 0; --i) {
        if (namedWidgets_.at(i) == widget || namedWidgets_.at(i).isNull()) {
            names_.removeAt(i);
            namedWidgets_.removeAt(i);
        }
    }
}

// ---- constraints anywhere ------------------------------------------------------------------

QWidget *ConstraintLayout::containerFor(const LayoutConstraint &constraint)
{
    QWidget *first = constraint.firstItem();
    if (!first)
        return nullptr;
    // A constraint on one view, such as a fixed width, goes to its parent's layout; a top-level
    // widget has no parent and becomes its own container.
    if (!constraint.hasSecondItem())
        return first->parentWidget() ? first->parentWidget() : first;
    QWidget *second = constraint.secondItem();
    if (!second)
        return nullptr;
    // The null test matters: two top-level widgets both have a null parent and would otherwise
    // pass for siblings.
    if (first->parentWidget() && first->parentWidget() == second->parentWidget())
        return first->parentWidget();
    if (first->parentWidget() == second)
        return second;
    if (second->parentWidget() == first)
        return first;
    return nullptr;
}

void ConstraintLayout::install(const QList<LayoutConstraint> &constraints, const QObject *holder)
{
    for (const LayoutConstraint &constraint : constraints) {
        QWidget *container = containerFor(constraint);
        ConstraintLayout *layout = ensure(container);
        // ensure() returns null for a null container as well, so this case is tested first to
        // report the right reason.
        if (!container)
            report("constraint between views without a common container dropped", constraint);
        else if (!layout)
            report("constraint in a container with another kind of layout dropped", constraint);
        else
            layout->addConstraint(constraint, holder);
    }
}

void ConstraintLayout::uninstall(const QList<LayoutConstraint> &constraints)
{
    for (ConstraintLayout *layout : liveLayouts())
        layout->removeConstraints(constraints);
}

QList<LayoutConstraint> ConstraintLayout::installedBy(const QObject *holder)
{
    QList<LayoutConstraint> result;
    for (const ConstraintLayout *layout : liveLayouts())
        result += layout->constraintsHeldBy(holder);
    return result;
}

void ConstraintLayout::uninstallAllHeldBy(const QObject *holder)
{
    for (ConstraintLayout *layout : liveLayouts())
        layout->removeConstraintsHeldBy(holder);
}

// ---- natural size priorities ---------------------------------------------------------------

void ConstraintLayout::setContentHuggingPriority(QWidget *widget, Qt::Orientation orientation, double priority)
{
    setPriorityProperty(widget, huggingProperty(orientation), priority);
}

double ConstraintLayout::contentHuggingPriority(const QWidget *widget, Qt::Orientation orientation)
{
    return priorityProperty(widget, huggingProperty(orientation), layout_priority::defaultLow);
}

void ConstraintLayout::setCompressionResistancePriority(QWidget *widget, Qt::Orientation orientation, double priority)
{
    setPriorityProperty(widget, compressionProperty(orientation), priority);
}

double ConstraintLayout::compressionResistancePriority(const QWidget *widget, Qt::Orientation orientation)
{
    return priorityProperty(widget, compressionProperty(orientation), layout_priority::defaultHigh);
}

// ---- QLayout -------------------------------------------------------------------------------

void ConstraintLayout::addItem(QLayoutItem *item)
{
    items_.push_back(item);
    invalidateConstraints();
}

QLayoutItem *ConstraintLayout::itemAt(int index) const
{
    // Null past the end is what QLayout's own loops over the items rely on to stop.
    return index >= 0 && index < int(items_.size()) ? items_[index] : nullptr;
}

QLayoutItem *ConstraintLayout::takeAt(int index)
{
    if (index < 0 || index >= int(items_.size()))
        return nullptr;
    QLayoutItem *item = items_[index];
    items_.erase(items_.begin() + index);
    // The widget's constraints and names go with its item, so adding it back later starts afresh.
    // The caller owns the returned item.
    if (item->widget())
        forgetWidget(item->widget());
    invalidateConstraints();
    return item;
}

int ConstraintLayout::count() const
{
    return int(items_.size());
}

void ConstraintLayout::invalidate()
{
    // Qt calls this whenever a child's size hint may have changed (a label's new text, say);
    // most of the time nothing the problems are built from did, so they are kept until solved()
    // has compared the children's sizes with those they were built from.
    inputsMayHaveChanged_ = true;
    if (solved_) {  // they hold the margins, which Qt also invalidates for
        solved_->sizeHint.reset();
        solved_->minimumSize.reset();
        solved_->maximumSize.reset();
    }
    QLayout::invalidate();
}

void ConstraintLayout::invalidateConstraints()
{
    // Constraints, names and the provider are not in the snapshot that solved() compares, so a
    // change to them has to drop the problems outright.
    solved_.reset();
    invalidate();
}

Qt::Orientations ConstraintLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

QSize ConstraintLayout::sizeHint() const
{
    Solved &state = solved();
    // The container is pulled towards 0 at a fitting strength, and whatever is stronger holds it
    // open: the result is the smallest size that still respects those constraints.
    if (!state.sizeHint)
        state.sizeHint = solveContainer(0.0, 0.0, layout_priority::fittingSizeCompression);
    return *state.sizeHint;
}

QSize ConstraintLayout::minimumSize() const
{
    Solved &state = solved();
    if (!state.minimumSize)
        state.minimumSize = solveContainer(0.0, 0.0, layout_priority::dragThatCanResizeWindow);
    return *state.minimumSize;
}

QSize ConstraintLayout::maximumSize() const
{
    Solved &state = solved();
    // The pull is outwards this time; constraints and child maximums stronger than a drag keep the
    // container from growing, and without any the size stays at the widget limit.
    if (!state.maximumSize)
        state.maximumSize = solveContainer(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, layout_priority::dragThatCanResizeWindow);
    return *state.maximumSize;
}

void ConstraintLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Problems are solved without margins, so children are placed in what remains of the rectangle
    // once they are taken off.
    placeChildren(rect.marginsRemoved(contentsMargins()));
}

// ---- solving -------------------------------------------------------------------------------

const ConstraintLayout::ChildVariables &ConstraintLayout::variablesOf(const QWidget *widget) const
{
    auto it = variables_.find(widget);
    if (it == variables_.end()) {
        // Variables outlive a rebuild and are made on first use. They go into the map before they
        // are named because nameVariables() looks them up there and does nothing for a widget
        // without any.
        it = variables_.emplace(widget, ChildVariables()).first;
        const QString name = nameOf(widget);
        nameVariables(widget, name.isEmpty() ? layoutViewName(widget) : name);
    }
    return it->second;
}

void ConstraintLayout::nameVariables(const QWidget *widget, const QString &name) const
{
    auto it = variables_.find(widget);
    if (it == variables_.end())
        return;
    it->second.left.setName(name + QStringLiteral(".left"));
    it->second.width.setName(name + QStringLiteral(".width"));
    it->second.top.setName(name + QStringLiteral(".top"));
    it->second.height.setName(name + QStringLiteral(".height"));
}

// A scroll area shows as much of its content as it is given and scrolls the rest: like the
// platform's scroll views it has no natural size, so its constraints alone size it (Qt's
// size hint of a scroll area would otherwise resist its shrinking, and a column of inspectors
// would push the window's bottom edge off the screen instead of scrolling).
QSize ConstraintLayout::intrinsicSize(const QWidget *widget)
{
    // A negative size tells addIntrinsicLengths() to add no rows for the widget.
    if (qobject_cast<const QAbstractScrollArea *>(widget))
        return {-1, -1};
    return widget->sizeHint();
}

std::vector<ConstraintLayout::ChildInputs> ConstraintLayout::childInputs() const
{
    // Whatever a build reads from a child has to be in this snapshot, or solved() would keep
    // outdated problems after it changes. The hidden flag is only compared: a hidden child keeps
    // its rows, but showing or hiding it causes a rebuild, which asks the provider again.
    std::vector<ChildInputs> inputs;
    inputs.reserve(items_.size());
    for (QLayoutItem *item : items_) {
        QWidget *widget = item->widget();
        if (!widget)
            continue;
        ChildInputs child{
            widget,
            widget->isHidden(),
            intrinsicSize(widget),
            widget->minimumSize(),
            widget->maximumSize(),
            widget->sizePolicy(),
            {contentHuggingPriority(widget, Qt::Horizontal), compressionResistancePriority(widget, Qt::Horizontal),
             contentHuggingPriority(widget, Qt::Vertical), compressionResistancePriority(widget, Qt::Vertical)}};
        // The tighter limit wins on both sides: a widget minimum of 50 with a layout minimum of 80
        // gives 80, and maximums of 300 and 200 give 200.
        if (const QLayout *own = widget->layout()) {
            child.minimum = child.minimum.expandedTo(own->totalMinimumSize());
            child.maximum = child.maximum.boundedTo(own->totalMaximumSize());
        }
        inputs.push_back(child);
    }
    return inputs;
}

ConstraintLayout::Solved &ConstraintLayout::solved() const
{
    const QWidget *container = parentWidget();
    const bool rightToLeft = container && container->layoutDirection() == Qt::RightToLeft;
    // Taking a snapshot asks every child for its size hint, so it is skipped unless something was
    // invalidated since the last call.
    if (solved_ && inputsMayHaveChanged_) {
        if (solved_->rightToLeft != rightToLeft || solved_->inputs != childInputs())
            solved_.reset();
    }
    inputsMayHaveChanged_ = false;
    if (!solved_) {
        solved_ = std::make_unique<Solved>();
        // The snapshot must be in place before build(), whose steps read it straight from solved_.
        solved_->inputs = childInputs();
        solved_->rightToLeft = rightToLeft;
        solved_->horizontal = std::make_unique<AxisProblem>(Qt::Horizontal, container, rightToLeft);
        solved_->vertical = std::make_unique<AxisProblem>(Qt::Vertical, container, rightToLeft);
        build(*solved_->horizontal);
        build(*solved_->vertical);
    }
    return *solved_;
}

void ConstraintLayout::build(AxisProblem &problem) const
{
    // Children come first because the later steps look them up. Provided constraints precede
    // installed ones, so when two required constraints conflict it is the installed one that the
    // solver refuses.
    addChildren(problem);
    addIntrinsicLengths(problem);
    addChildBounds(problem);
    addProvidedConstraints(problem);
    addInstalledConstraints(problem);
    problem.addContainerBounds();
}

void ConstraintLayout::addChildren(AxisProblem &problem) const
{
    const Qt::Orientation axis = problem.orientation();
    for (QLayoutItem *item : items_) {
        const QWidget *widget = item->widget();
        if (!widget)
            continue;
        const ChildVariables &variables = variablesOf(widget);
        if (axis == Qt::Horizontal)
            problem.addChild(widget, variables.left, variables.width);
        else
            problem.addChild(widget, variables.top, variables.height);
    }
}

void ConstraintLayout::addChildBounds(AxisProblem &problem) const
{
    const Qt::Orientation axis = problem.orientation();
    for (const ChildInputs &child : solved_->inputs)
        problem.addChildBounds(child.widget, along(child.minimum, axis), along(child.maximum, axis));
}

void ConstraintLayout::addProvidedConstraints(AxisProblem &problem) const
{
    if (!provider_)
        return;
    const QWidget *container = parentWidget();
    const auto known = [&](const QWidget *widget) { return widget == container || problem.hasChild(widget); };
    for (const LayoutConstraint &constraint : provider_()) {
        // Provided constraints do not pass through accepts(), so other axes and unknown views are
        // filtered here without a report. One that cannot be satisfied is just left out of this
        // build.
        if (layoutAxis(constraint.firstAttribute()) != problem.orientation() || !known(constraint.firstItem()) ||
            (constraint.hasSecondItem() && !known(constraint.secondItem())))
            continue;
        problem.addConstraint(constraint);
    }
}

void ConstraintLayout::addInstalledConstraints(AxisProblem &problem) const
{
    // Views can be destroyed while their constraints are still installed; those entries go before
    // any of their items is used.
    std::erase_if(entries_, [](const Entry &entry) { return !entry.constraint.itemsAlive(); });
    QSet<const void *> dropped;
    for (const Entry &entry : entries_) {
        if (layoutAxis(entry.constraint.firstAttribute()) != problem.orientation())
            continue;
        // With a required width of 100 already in place, a required width of 120 is refused. Its
        // entry is then removed for good, so it does not return when the first constraint goes.
        // Ids are collected because erasing inside the loop would invalidate it.
        if (problem.addConstraint(entry.constraint) == solver::Solver::AddResult::Unsatisfiable)
            dropped.insert(entry.constraint.id());
    }
    std::erase_if(entries_, [&](const Entry &entry) { return dropped.contains(entry.constraint.id()); });
}

void ConstraintLayout::addIntrinsicLengths(AxisProblem &problem) const
{
    const Qt::Orientation axis = problem.orientation();
    const bool horizontal = axis == Qt::Horizontal;
    for (const ChildInputs &child : solved_->inputs) {
        const int length = along(child.hint, axis);
        const QSizePolicy::Policy policy = horizontal ? child.policy.horizontalPolicy() : child.policy.verticalPolicy();
        // A hint of 0 is a natural length and gets its rows; just a negative one, or the Ignored
        // policy, leaves the length to the constraints.
        if (length < 0 || policy == QSizePolicy::Ignored)
            continue;
        // Indices follow the order in childInputs(): hugging then compression resistance,
        // horizontal before vertical.
        problem.addIntrinsicLength(child.widget, length, child.priorities[horizontal ? 0 : 2],
                                   child.priorities[horizontal ? 1 : 3]);
    }
}

QSize ConstraintLayout::solveContainer(double width, double height, double priority) const
{
    Solved &state = solved();
    const QMargins margins = contentsMargins();
    // Margins are added after rounding: a solved width of 100.2 with margins of 8 on each side
    // gives 101 + 16 = 117.
    const int w = fittingPixels(state.horizontal->solve(width, priority)) + margins.left() + margins.right();
    const int h = fittingPixels(state.vertical->solve(height, priority)) + margins.top() + margins.bottom();
    // A length already at the widget limit would exceed it once the margins are added.
    return QSize(std::min(w, QWIDGETSIZE_MAX), std::min(h, QWIDGETSIZE_MAX));
}

void ConstraintLayout::placeChildren(const QRect &area) const
{
    Solved &state = solved();
    // Size queries leave the problems solved for other lengths, so both axes are solved again for
    // the real area before a position is read.
    state.horizontal->solve(area.width(), layout_priority::containerSize);
    state.vertical->solve(area.height(), layout_priority::containerSize);
    // Every frame is read before any is set: setting one can resize a child whose own layout
    // invalidates this one, which drops the solved problems `state` refers to.
    std::vector<std::pair<QPointer<QWidget>, QRect>> frames;
    frames.reserve(items_.size());
    for (QLayoutItem *item : items_) {
        QWidget *widget = item->widget();
        if (!widget)
            continue;
        const double x = state.horizontal->position(widget);
        const double y = state.vertical->position(widget);
        // Edges are rounded, not lengths, so that neighbours stay flush. A child at 10.4 with
        // width 20.3 spans 10 to 31, and one starting at 30.7 also begins at 31; rounding the
        // width to 20 would leave a gap of one pixel.
        const int left = qRound(x);
        const int top = qRound(y);
        const int right = qRound(x + state.horizontal->length(widget));
        const int bottom = qRound(y + state.vertical->length(widget));
        // Solved positions start at 0, hence the area's offset. The lower limit of 0 catches a
        // length that came out slightly negative.
        frames.emplace_back(
            widget, QRect(area.x() + left, area.y() + top, std::max(0, right - left), std::max(0, bottom - top)));
    }
    // Placing one widget can run code that deletes another, and its guarded pointer is then null.
    for (const auto &[widget, frame] : frames)
        if (widget)
            widget->setGeometry(frame);
}

}  // namespace platform
