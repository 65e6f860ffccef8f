#pragma once
// A layout constraint between two views:
//     first.firstAttribute  relation  multiplier * second.secondAttribute + constant   @ priority
// or, without a second view (secondAttribute NotAnAttribute), `first.attribute relation constant`.
// It is a value with identity, like the solver's Constraint: copies are the same constraint (a
// layout holds it once; removing a copy removes it), while an equal-looking one made anew is
// another. It holds the views weakly.

#include "platform/layout/layout_attribute.hpp"
#include "platform/layout/layout_priority.hpp"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace platform {

class LayoutConstraint {
public:
    LayoutConstraint() = default;  // the null constraint
    LayoutConstraint(QWidget *first, LayoutAttribute firstAttribute, LayoutRelation relation, QWidget *second,
                     LayoutAttribute secondAttribute, double multiplier = 1.0, double constant = 0.0,
                     double priority = layout_priority::required);
    // `view.attribute relation constant`.
    static LayoutConstraint toConstant(QWidget *view, LayoutAttribute attribute, LayoutRelation relation,
                                       double constant, double priority = layout_priority::required);

    bool isNull() const { return !d_; }
    // The views it names, null once they are destroyed.
    QWidget *firstItem() const { return d_ ? d_->first.data() : nullptr; }
    QWidget *secondItem() const { return d_ ? d_->second.data() : nullptr; }
    LayoutAttribute firstAttribute() const { return d_ ? d_->firstAttribute : LayoutAttribute::NotAnAttribute; }
    LayoutAttribute secondAttribute() const { return d_ ? d_->secondAttribute : LayoutAttribute::NotAnAttribute; }
    LayoutRelation relation() const { return d_ ? d_->relation : LayoutRelation::Equal; }
    double multiplier() const { return d_ ? d_->multiplier : 0.0; }
    double constant() const { return d_ ? d_->constant : 0.0; }
    double priority() const { return d_ ? d_->priority : 0.0; }
    bool isRequired() const { return priority() >= layout_priority::required; }
    bool hasSecondItem() const { return d_ && d_->secondAttribute != LayoutAttribute::NotAnAttribute; }

    // Whether it names `view` (also after the view was destroyed: compared by address).
    bool involves(const QWidget *view) const;
    // Whether both items still exist.
    bool itemsAlive() const;

    const void *id() const { return d_.get(); }
    friend bool operator==(const LayoutConstraint &a, const LayoutConstraint &b) { return a.d_ == b.d_; }
    friend size_t qHash(const LayoutConstraint &c, size_t seed = 0) { return qHash(c.id(), seed); }

    // E.g. "b.leading == a.trailing + 8" or "label.width >= 100 @750"; views are named by their
    // object name, or by class name and address.
    QString toString() const;

private:
    struct Data {
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        const QWidget *firstAddress;
        const QWidget *secondAddress;
        LayoutAttribute firstAttribute;
        LayoutAttribute secondAttribute;
        LayoutRelation relation;
        double multiplier;
        double constant;
        double priority;
    };
    std::shared_ptr<const Data> d_;
};

// How the layout system names a view in messages.
QString layoutViewName(const QWidget *view);

}  // namespace platform
