#pragma once
// An unknown of a linear constraint system. Copies share one identity and one value: a
// Variable is a handle, and two handles are the same unknown when one was copied from the other.
// The solver writes solved values into it (Solver::updateVariables).

#include <QString>
#include <functional>
#include <memory>

namespace platform::solver {

class Variable {
public:
    explicit Variable(QString name = {}) : d_(std::make_shared<Data>(Data{std::move(name), 0.0})) {}

    const QString &name() const { return d_->name; }
    void setName(const QString &name) { d_->name = name; }

    double value() const { return d_->value; }
    void setValue(double value) { d_->value = value; }

    // Identity of the unknown, shared by all copies; usable as a hash key.
    const void *id() const { return d_.get(); }
    bool sameAs(const Variable &other) const { return d_ == other.d_; }

private:
    struct Data {
        QString name;
        double value;
    };
    std::shared_ptr<Data> d_;
};

}  // namespace platform::solver
