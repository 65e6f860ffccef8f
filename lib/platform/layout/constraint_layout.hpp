#pragma once
// A QLayout that places its container's children by layout constraints, solved by our own
// constraint solver: one problem per axis, rebuilt when the constraints or the children's
// natural sizes change and re-solved cheaply when only the container's size changes.
//
// What enters a problem:
//   - every constraint installed in the layout (single constraints or the constraints of
//     visual-format strings) that relates the container and its children;
//   - each child's natural size (sizeHint) per axis, with content hugging (default 250: resists
//     growing) and compression resistance (default 750: resists shrinking), settable per widget;
//     a scroll area has none, as it scrolls whatever does not fit;
//   - each child's explicit minimum and maximum size and the bounds of its own layout, just
//     below required;
//   - the container's size, pulled towards the size asked for.
// sizeHint() is the fitting size (container pulled towards 0 at priority 50), minimumSize() and
// maximumSize() the sizes a window drag could reach (priority 510), and setGeometry() places the
// children for the given size (priority 999.5).
//
// A constraint is dropped with one warning line (platformLog) when it cannot be used: a required one
// that contradicts the others, a duplicate, one that names a view outside this container or mixes
// axes. Hidden children keep their constraints and are placed like the others. A child that leaves
// the container (removed, reparented or destroyed) takes the constraints that name it along.

#include "platform/layout/layout_constraint.hpp"
#include "platform/layout/variable.hpp"
#include "platform/layout/visual_format.hpp"

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

class AxisProblem;

class ConstraintLayout : public QLayout {
    Q_OBJECT
public:
    using Provider = std::function<QList<LayoutConstraint>()>;

    explicit ConstraintLayout(QWidget *container = nullptr);
    ~ConstraintLayout() override;

    // The constraint layout of `container`: `of` answers null when it has none, `ensure` makes one
    // when the container has no layout at all (and answers null when it has another kind).
    static ConstraintLayout *of(const QWidget *container);
    static ConstraintLayout *ensure(QWidget *container);

    // ---- named children ----
    // Adds the widget as a child (reparenting it) under `name`. A name given before moves to the
    // new widget; the widget it named stays a child.
    void addWidget(QWidget *widget, const QString &name);
    using QLayout::addWidget;
    QWidget *view(const QString &name) const;
    QString nameOf(const QWidget *widget) const;
    QStringList names() const { return names_; }  // in order of first registration
    VisualFormat::Views views() const;

    // ---- constraints ----
    // `holder` is whoever installed the constraint (the view that "holds" it); see constraintsHeldBy.
    // Returns false when the constraint was dropped.
    bool addConstraint(const LayoutConstraint &constraint, const QObject *holder = nullptr);
    void addConstraints(const QList<LayoutConstraint> &constraints, const QObject *holder = nullptr);
    // The constraints of a visual-format string over this layout's named children; throws
    // VisualFormatError, and then adds nothing.
    QList<LayoutConstraint> addVisualFormat(const QString &format, VisualFormat::Options options = 0,
                                            const VisualFormat::Metrics &metrics = {}, const QObject *holder = nullptr);
    bool removeConstraint(const LayoutConstraint &constraint);
    void removeConstraints(const QList<LayoutConstraint> &constraints);
    void removeAllConstraints();
    void removeConstraintsHeldBy(const QObject *holder);
    // Replaces every constraint by `constraints`.
    void setConstraints(const QList<LayoutConstraint> &constraints, const QObject *holder = nullptr);
    QList<LayoutConstraint> constraints() const;
    QList<LayoutConstraint> constraintsHeldBy(const QObject *holder) const;
    bool hasConstraint(const LayoutConstraint &constraint) const;

    // Constraints made afresh at every rebuild by the container itself (a stack view's
    // arrangement); they come before the installed ones.
    void setConstraintProvider(Provider provider);

    // invalidate() keeps the solved problems while the children's sizes, bounds, priorities and
    // visibility stay as they were; this drops them, for a change of what the provider makes.
    void invalidateConstraints();

    // ---- constraints anywhere ----
    // The container whose problem a constraint belongs to: the common parent of its two views,
    // or the one view that is the other's parent; for a constraint on one view, its parent (a
    // view without a parent constrains its own layout). Null when there is none.
    static QWidget *containerFor(const LayoutConstraint &constraint);
    // Installs each constraint in the constraint layout of its container (made when needed);
    // constraints that have none are reported and dropped.
    static void install(const QList<LayoutConstraint> &constraints, const QObject *holder = nullptr);
    static void uninstall(const QList<LayoutConstraint> &constraints);
    // What `holder` holds, in every constraint layout.
    static QList<LayoutConstraint> installedBy(const QObject *holder);
    static void uninstallAllHeldBy(const QObject *holder);

    // ---- natural size priorities of a widget (kept on the widget) ----
    static void setContentHuggingPriority(QWidget *widget, Qt::Orientation orientation, double priority);
    static double contentHuggingPriority(const QWidget *widget, Qt::Orientation orientation);
    static void setCompressionResistancePriority(QWidget *widget, Qt::Orientation orientation, double priority);
    static double compressionResistancePriority(const QWidget *widget, Qt::Orientation orientation);

    // ---- QLayout ----
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;
    Qt::Orientations expandingDirections() const override;

private:
    struct Entry {
        LayoutConstraint constraint;
        const QObject *holder;
    };
    // A child's unknowns, kept from one rebuild to the next and named after the child.
    struct ChildVariables {
        solver::Variable left;
        solver::Variable width;
        solver::Variable top;
        solver::Variable height;
    };
    // What a child brings into the problems besides the constraints: its natural, smallest and
    // largest sizes, its size policy, and its hugging and resistance priorities (h, h, v, v).
    struct ChildInputs {
        const QWidget *widget;
        bool hidden;  // a provider may leave hidden children out
        QSize hint;
        QSize minimum;
        QSize maximum;
        QSizePolicy policy;
        std::array<double, 4> priorities;
        bool operator==(const ChildInputs &) const = default;
    };
    struct Solved {
        std::vector<ChildInputs> inputs;
        bool rightToLeft = false;
        std::unique_ptr<AxisProblem> horizontal;
        std::unique_ptr<AxisProblem> vertical;
        std::optional<QSize> sizeHint;
        std::optional<QSize> minimumSize;
        std::optional<QSize> maximumSize;
    };

    bool accepts(const LayoutConstraint &constraint) const;
    bool isChild(const QWidget *widget) const;
    void adoptChild(QWidget *widget);
    void forgetWidget(const QWidget *widget);
    const ChildVariables &variablesOf(const QWidget *widget) const;
    void nameVariables(const QWidget *widget, const QString &name) const;

    std::vector<ChildInputs> childInputs() const;
    // The natural size a child brings into the problem; none (-1, -1) for a scroll area.
    static QSize intrinsicSize(const QWidget *widget);
    Solved &solved() const;
    void build(AxisProblem &problem) const;
    void addChildren(AxisProblem &problem) const;
    void addChildBounds(AxisProblem &problem) const;
    void addProvidedConstraints(AxisProblem &problem) const;
    void addInstalledConstraints(AxisProblem &problem) const;
    void addIntrinsicLengths(AxisProblem &problem) const;
    QSize solveContainer(double width, double height, double priority) const;
    void placeChildren(const QRect &area) const;

    std::vector<QLayoutItem *> items_;
    QStringList names_;
    QList<QPointer<QWidget>> namedWidgets_;  // parallel to names_
    mutable std::vector<Entry> entries_;     // a rebuild drops the unsatisfiable ones
    Provider provider_;
    mutable std::unique_ptr<Solved> solved_;
    mutable bool inputsMayHaveChanged_ = false;
    mutable std::unordered_map<const QWidget *, ChildVariables> variables_;
};

}  // namespace platform
