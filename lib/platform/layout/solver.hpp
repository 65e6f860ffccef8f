#pragma once
// An incremental solver for systems of linear equalities and inequalities with ranked
// preferences (the Cassowary algorithm: a simplex tableau kept optimal as constraints come and go,
// and a dual simplex for the cheap re-solve after edit values change).
//
// Required constraints (strength 1000) hold exactly. Weaker ones are preferences, minimised
// level by level: the summed errors of the strongest level first, then the next weaker level
// without making any stronger one worse, and so on.
//
// Nothing is fatal. A required constraint that cannot be satisfied together with the ones already
// added is reported in one warning line (platformLog) and left out; so is a constraint added twice.
// The solver stays as it was before the call in both cases.

#include "platform/layout/constraint.hpp"
#include "platform/layout/row.hpp"
#include "platform/layout/symbol.hpp"
#include "platform/layout/variable.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::solver {

class Solver {
public:
    enum class AddResult { Added, Duplicate, Unsatisfiable };

    Solver();
    ~Solver();
    Solver(const Solver &) = delete;
    Solver &operator=(const Solver &) = delete;

    AddResult addConstraint(const Constraint &constraint);
    // Returns false when the constraint is not in the solver.
    bool removeConstraint(const Constraint &constraint);
    bool hasConstraint(const Constraint &constraint) const;
    int constraintCount() const { return int(constraints_.size()); }

    // An edit variable is pulled towards `value` at first and then towards the values given with
    // suggestValue, with a strength below required. Returns false (and changes nothing) for a
    // variable that already is one or for a required strength.
    bool addEditVariable(const Variable &variable, double strength, double value = 0.0);
    bool removeEditVariable(const Variable &variable);
    bool hasEditVariable(const Variable &variable) const;
    // Returns false when the variable is no edit variable.
    bool suggestValue(const Variable &variable, double value);

    // Writes the solution into every variable the solver knows.
    void updateVariables();
    // Forgets every constraint, edit variable and variable.
    void reset();

private:
    struct Tag {
        Symbol marker;
        Symbol other;
    };
    struct ConstraintEntry {
        Constraint constraint;
        Tag tag;
    };
    struct EditInfo {
        Constraint constraint;
        Tag tag;
        double constant;
    };
    struct VariableEntry {
        Variable variable;
        Symbol symbol;
    };
    struct BasicRow {
        Symbol basic;
        Row row;
    };
    // The objective of one strength level: the sum of the errors of its constraints.
    struct Level {
        double strength;
        Row row;
    };

    Symbol newSymbol(Symbol::Kind kind);
    Symbol symbolFor(const Variable &variable);
    Row &levelRow(double strength);
    Row *findLevelRow(double strength);

    Row createRow(const Constraint &constraint, Tag &tag);
    static Symbol chooseSubject(const Row &row, const Tag &tag);
    static bool allDummies(const Row &row);
    static Symbol anyPivotableSymbol(const Row &row);
    bool addWithArtificialVariable(const Row &row);
    bool keepArtificialSolution(Symbol artificial);
    void dropArtificialVariable(Symbol artificial);
    void removeMarker(Symbol marker);

    void substitute(Symbol symbol, const Row &row);
    void pivot(int rowIndex, Symbol entering);
    void optimize();
    void optimizeArtificial();
    void dualOptimize();
    Symbol enteringSymbol() const;
    Symbol artificialEnteringSymbol(bool quick) const;
    Symbol dualEnteringSymbol(const Row &row) const;
    bool lexicographicallyLess(Symbol a, double aDivisor, Symbol b, double bDivisor) const;
    int leavingRow(Symbol entering) const;
    int markerLeavingRow(Symbol marker) const;

    void renumberSymbolsIfSparse();
    void renumberSymbols();

    void removeConstraintEffects(const Constraint &constraint, const Tag &tag);
    void removeMarkerEffects(Symbol marker, double strength);

    int rowIndexOf(Symbol basic) const;
    Row *findRow(Symbol basic);
    Row takeRowAt(int index);
    void putRow(Symbol basic, Row row);

    static void report(const char *what, const Constraint &constraint);

    std::vector<BasicRow> rows_;
    std::vector<int> rowIndex_;       // by symbol id: the row index of a basic symbol, else -1
    std::uint32_t renumberedAt_ = 0;  // nextId_ after the last renumbering
    std::unordered_map<const void *, ConstraintEntry> constraints_;
    std::unordered_map<const void *, VariableEntry> variables_;
    std::unordered_map<const void *, EditInfo> edits_;
    std::vector<Symbol> infeasibleRows_;
    std::vector<Level> levels_;  // strongest first
    std::unique_ptr<Row> artificial_;
    std::uint32_t nextId_ = 1;
};

}  // namespace platform::solver
