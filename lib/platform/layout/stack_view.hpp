#pragma once
// A view that arranges its views in a row or a column, in three gravity areas: leading, centre
// and trailing (top, centre and bottom in a column). Views of the leading area pack from the
// start edge, those of the trailing area against the end edge, and the centre area sits in the
// middle as far as the other two let it. Within an area views are `spacing` apart; between two
// areas the space is at least `spacing`. Across the stack, views follow the alignment (leading,
// centre, trailing, or filling the stack's width when justified). Hidden views are left out of
// the arrangement while detachesHiddenViews is on (the default).
//
// The stack lays itself out with a ConstraintLayout, so other children of it can be placed by
// constraints beside the arranged views.

#include "platform/layout/constraint_layout.hpp"

#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace platform {

class StackView : public QWidget {
    Q_OBJECT
public:
    enum class Gravity { Leading = 1, Center = 2, Trailing = 3, Top = Leading, Bottom = Trailing };

    explicit StackView(QWidget *parent = nullptr);
    explicit StackView(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~StackView() override;

    Qt::Orientation orientation() const { return orientation_; }
    void setOrientation(Qt::Orientation orientation);
    // Placement across the stack: for a column Qt::AlignLeft (leading), AlignHCenter,
    // AlignRight (trailing) or AlignJustify (full width); for a row AlignTop, AlignVCenter,
    // AlignBottom or AlignBaseline (taken as the bottom). Default: centred.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);
    QMarginsF edgeInsets() const { return edgeInsets_; }
    void setEdgeInsets(const QMarginsF &insets);
    bool detachesHiddenViews() const { return detachesHiddenViews_; }
    void setDetachesHiddenViews(bool detaches);

    // Adds the view at the end of the area, making it a child; a view arranged before moves.
    void addView(QWidget *view, Gravity gravity);
    void insertView(QWidget *view, int index, Gravity gravity);
    // Takes the view out of the arrangement and out of the stack: it has no parent afterwards
    // and belongs to the caller.
    void removeView(QWidget *view);

    QList<QWidget *> views(Gravity gravity) const;
    // Every arranged view: the leading area's, then the centre's, then the trailing area's.
    QList<QWidget *> arrangedViews() const;
    std::optional<Gravity> gravityOf(const QWidget *view) const;

    ConstraintLayout *constraintLayout() const { return layout_; }

private:
    QList<QPointer<QWidget>> &area(Gravity gravity) { return areas_[int(gravity) - 1]; }
    const QList<QPointer<QWidget>> &area(Gravity gravity) const { return areas_[int(gravity) - 1]; }
    void takeOut(const QWidget *view);
    QList<QWidget *> placedViews(Gravity gravity) const;
    QWidget *centerGuide();

    QList<LayoutConstraint> arrangement();
    void arrangeAlongAxis(QList<LayoutConstraint> &out);
    void chainArea(const QList<QWidget *> &views, QList<LayoutConstraint> &out) const;
    void centerArea(const QList<QWidget *> &views, QList<LayoutConstraint> &out);
    void arrangeAcross(QWidget *view, QList<LayoutConstraint> &out);

    LayoutAttribute startEdge() const;
    LayoutAttribute endEdge() const;
    double startInset() const;
    double endInset() const;

    ConstraintLayout *layout_;
    Qt::Orientation orientation_ = Qt::Horizontal;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    double spacing_ = 8.0;
    QMarginsF edgeInsets_;
    bool detachesHiddenViews_ = true;
    QList<QPointer<QWidget>> areas_[3];
    QPointer<QWidget> centerGuide_;
};

}  // namespace platform
