#include "platform/layout/solver.hpp"

#include "platform/foundation/logging.hpp"

#include <algorithm>
#include <limits>

namespace platform::solver {

namespace {

// A guard only: the pivoting rules below do not cycle (see artificialEnteringSymbol).
constexpr int kMaxPivots = 100000;
// Pivots of one phase-one search made with the quick rule before the safe rule takes over.
constexpr int kQuickPivots = 64;

void reportLine(const char *text)
{
    qCWarning(platformLog, "Layout: %s", text);
}

}  // namespace

Solver::Solver() = default;
Solver::~Solver() = default;

void Solver::report(const char *what, const Constraint &constraint)
{
    qCWarning(platformLog, "Layout: %s: %s", what, qUtf8Printable(constraint.toString()));
}

// ---- constraints ---------------------------------------------------------------------------

Solver::AddResult Solver::addConstraint(const Constraint &constraint)
{
    if (constraints_.count(constraint.id())) {
        report("duplicate constraint ignored", constraint);
        return AddResult::Duplicate;
    }
    Tag tag;
    Row row = createRow(constraint, tag);
    Symbol subject = chooseSubject(row, tag);
    if (!subject.isValid() && allDummies(row)) {
        if (!nearZero(row.constant())) {
            report("unsatisfiable constraint dropped", constraint);
            return AddResult::Unsatisfiable;
        }
        subject = tag.marker;  // redundant with the required equalities already there
    }
    if (!subject.isValid()) {
        if (!addWithArtificialVariable(row)) {
            report("unsatisfiable constraint dropped", constraint);
            return AddResult::Unsatisfiable;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        putRow(subject, std::move(row));
    }
    constraints_.emplace(constraint.id(), ConstraintEntry{constraint, tag});
    optimize();
    return AddResult::Added;
}

bool Solver::removeConstraint(const Constraint &constraint)
{
    auto it = constraints_.find(constraint.id());
    if (it == constraints_.end())
        return false;
    const ConstraintEntry entry = it->second;
    constraints_.erase(it);
    removeConstraintEffects(entry.constraint, entry.tag);
    removeMarker(entry.tag.marker);
    optimize();
    renumberSymbolsIfSparse();
    return true;
}

bool Solver::hasConstraint(const Constraint &constraint) const
{
    return constraints_.count(constraint.id()) != 0;
}

// ---- edit variables ------------------------------------------------------------------------

bool Solver::addEditVariable(const Variable &variable, double strength, double value)
{
    strength = strength::clip(strength);
    if (edits_.count(variable.id()) || strength::isRequired(strength))
        return false;
    const Constraint constraint(variable, Relation::Equal, value, strength);
    addConstraint(constraint);  // a preference always goes in
    edits_.emplace(variable.id(), EditInfo{constraint, constraints_.at(constraint.id()).tag, value});
    return true;
}

bool Solver::removeEditVariable(const Variable &variable)
{
    auto it = edits_.find(variable.id());
    if (it == edits_.end())
        return false;
    const Constraint constraint = it->second.constraint;
    edits_.erase(it);
    removeConstraint(constraint);
    return true;
}

bool Solver::hasEditVariable(const Variable &variable) const
{
    return edits_.count(variable.id()) != 0;
}

bool Solver::suggestValue(const Variable &variable, double value)
{
    auto it = edits_.find(variable.id());
    if (it == edits_.end())
        return false;
    EditInfo &info = it->second;
    const double delta = value - info.constant;
    info.constant = value;

    if (Row *row = findRow(info.tag.marker)) {
        if (row->add(-delta) < 0.0)
            infeasibleRows_.push_back(info.tag.marker);
    } else if (Row *other = findRow(info.tag.other)) {
        if (other->add(delta) < 0.0)
            infeasibleRows_.push_back(info.tag.other);
    } else {
        for (BasicRow &basicRow : rows_) {
            const double coefficient = basicRow.row.coefficientFor(info.tag.marker);
            if (coefficient == 0.0)
                continue;
            if (basicRow.row.add(delta * coefficient) < 0.0 && !basicRow.basic.isExternal())
                infeasibleRows_.push_back(basicRow.basic);
        }
    }
    dualOptimize();
    return true;
}

void Solver::updateVariables()
{
    for (auto &[id, entry] : variables_) {
        const int index = rowIndexOf(entry.symbol);
        entry.variable.setValue(index >= 0 ? rows_[index].row.constant() : 0.0);
    }
}

void Solver::reset()
{
    rows_.clear();
    rowIndex_.clear();
    constraints_.clear();
    variables_.clear();
    edits_.clear();
    infeasibleRows_.clear();
    levels_.clear();
    artificial_.reset();
    nextId_ = 1;
    renumberedAt_ = 0;
}

// ---- building rows -------------------------------------------------------------------------

Symbol Solver::newSymbol(Symbol::Kind kind)
{
    return Symbol{nextId_++, kind};
}

Symbol Solver::symbolFor(const Variable &variable)
{
    auto it = variables_.find(variable.id());
    if (it == variables_.end())
        it = variables_.emplace(variable.id(), VariableEntry{variable, newSymbol(Symbol::Kind::External)}).first;
    return it->second.symbol;
}

Row *Solver::findLevelRow(double strength)
{
    for (Level &level : levels_)
        if (level.strength == strength)
            return &level.row;
    return nullptr;
}

Row &Solver::levelRow(double strength)
{
    if (Row *row = findLevelRow(strength))
        return *row;
    auto it = levels_.begin();
    while (it != levels_.end() && it->strength > strength)
        ++it;
    return levels_.insert(it, Level{strength, Row()})->row;
}

// Builds the row of `constraint` over the current parameters: basic variables are replaced by
// their rows, and a slack, error or dummy symbol is added by the relation and strength.
Row Solver::createRow(const Constraint &constraint, Tag &tag)
{
    const Expression &expression = constraint.expression();
    Row row(expression.constant());
    for (const Term &term : expression.terms()) {
        if (nearZero(term.coefficient()))
            continue;
        const Symbol symbol = symbolFor(term.variable());
        if (const Row *basic = findRow(symbol))
            row.insert(*basic, term.coefficient());
        else
            row.insert(symbol, term.coefficient());
    }
    const bool required = constraint.isRequired();
    switch (constraint.relation()) {
    case Relation::LessOrEqual:
    case Relation::GreaterOrEqual: {
        const double sign = constraint.relation() == Relation::LessOrEqual ? 1.0 : -1.0;
        tag.marker = newSymbol(Symbol::Kind::Slack);
        row.insert(tag.marker, sign);
        if (!required) {
            tag.other = newSymbol(Symbol::Kind::Error);
            row.insert(tag.other, -sign);
            levelRow(constraint.strength()).insert(tag.other, 1.0);
        }
        break;
    }
    case Relation::Equal:
        if (required) {
            tag.marker = newSymbol(Symbol::Kind::Dummy);
            row.insert(tag.marker, 1.0);
        } else {
            tag.marker = newSymbol(Symbol::Kind::Error);
            tag.other = newSymbol(Symbol::Kind::Error);
            row.insert(tag.marker, -1.0);
            row.insert(tag.other, 1.0);
            Row &level = levelRow(constraint.strength());
            level.insert(tag.marker, 1.0);
            level.insert(tag.other, 1.0);
        }
        break;
    }
    if (row.constant() < 0.0)
        row.reverseSign();
    return row;
}

Symbol Solver::chooseSubject(const Row &row, const Tag &tag)
{
    for (const Row::Cell &cell : row.cells())
        if (cell.symbol.isExternal())
            return cell.symbol;
    if (tag.marker.isPivotable() && row.coefficientFor(tag.marker) < 0.0)
        return tag.marker;
    if (tag.other.isPivotable() && row.coefficientFor(tag.other) < 0.0)
        return tag.other;
    return {};
}

bool Solver::allDummies(const Row &row)
{
    for (const Row::Cell &cell : row.cells())
        if (!cell.symbol.isDummy())
            return false;
    return true;
}

Symbol Solver::anyPivotableSymbol(const Row &row)
{
    for (const Row::Cell &cell : row.cells())
        if (cell.symbol.isPivotable())
            return cell.symbol;
    return {};
}

// Finds a feasible solution that includes the row (phase one of the simplex): an artificial
// variable is made equal to the row and minimised; the row can be satisfied when it reaches 0.
bool Solver::addWithArtificialVariable(const Row &row)
{
    const Symbol artificial = newSymbol(Symbol::Kind::Slack);
    putRow(artificial, row);
    artificial_ = std::make_unique<Row>(row);
    optimizeArtificial();
    const bool satisfiable = nearZero(artificial_->constant());
    artificial_.reset();
    if (satisfiable)
        return keepArtificialSolution(artificial);
    dropArtificialVariable(artificial);
    return false;
}

bool Solver::keepArtificialSolution(Symbol artificial)
{
    const int index = rowIndexOf(artificial);
    if (index >= 0) {
        Row row = takeRowAt(index);
        const Symbol entering = anyPivotableSymbol(row);
        if (row.isConstant() || !entering.isValid())
            return true;  // the row's symbols are all basic elsewhere: nothing left to keep
        row.solveFor(artificial, entering);
        substitute(entering, row);
        putRow(entering, std::move(row));
    }
    for (BasicRow &basicRow : rows_)
        basicRow.row.remove(artificial);
    for (Level &level : levels_)
        level.row.remove(artificial);
    return true;
}

// Takes the artificial variable out again after a failed phase one. It is basic then (as a
// parameter it would be 0, and so would the objective), so dropping its row leaves the system from
// before the attempt: the pivots made meanwhile keep the other rows equivalent to it.
void Solver::dropArtificialVariable(Symbol artificial)
{
    removeMarker(artificial);
    optimize();
}

// Removes the row that `marker` defines, pivoting the marker into the basis first when it is
// a parameter.
void Solver::removeMarker(Symbol marker)
{
    const int index = rowIndexOf(marker);
    if (index >= 0) {
        takeRowAt(index);
        return;
    }
    const int leaving = markerLeavingRow(marker);
    if (leaving < 0)
        return;  // the marker appears in no row: nothing depends on it
    const Symbol basic = rows_[leaving].basic;
    Row row = takeRowAt(leaving);
    row.solveFor(basic, marker);
    substitute(marker, row);
}

void Solver::removeConstraintEffects(const Constraint &constraint, const Tag &tag)
{
    if (tag.marker.kind == Symbol::Kind::Error)
        removeMarkerEffects(tag.marker, constraint.strength());
    if (tag.other.kind == Symbol::Kind::Error)
        removeMarkerEffects(tag.other, constraint.strength());
}

void Solver::removeMarkerEffects(Symbol marker, double strength)
{
    Row *level = findLevelRow(strength);
    if (!level)
        return;
    if (const Row *row = findRow(marker))
        level->insert(*row, -1.0);
    else
        level->insert(marker, -1.0);
}

// ---- symbol ids ----------------------------------------------------------------------------

// Every constraint that comes in gets new symbols, and the ids of those that go are not taken
// back. A layout takes its container's edit variable out and puts it in again at another strength
// at every pass (its size hint, its least size, its frames), so the ids would count up without
// end, and the row index by id with them. Once the ids made since the last renumbering outnumber
// the symbols that can still be in use, the symbols in use are numbered afresh from 1: in the
// same order, so that rows stay sorted and every choice made by id (Bland's rule, ties) is the
// same as before.
void Solver::renumberSymbolsIfSparse()
{
    const std::size_t inUse = variables_.size() + 2 * constraints_.size();
    if (nextId_ - renumberedAt_ > std::max<std::size_t>(inUse, 1024))
        renumberSymbols();
}

void Solver::renumberSymbols()
{
    std::vector<std::uint32_t> ids;  // of the symbols in use, ascending
    const auto note = [&ids](Symbol symbol) {
        if (symbol.isValid())
            ids.push_back(symbol.id);
    };
    const auto noteRow = [&note](const Row &row) {
        for (const Row::Cell &cell : row.cells())
            note(cell.symbol);
    };
    for (const BasicRow &basicRow : rows_) {
        note(basicRow.basic);
        noteRow(basicRow.row);
    }
    for (const Level &level : levels_)
        noteRow(level.row);
    for (const auto &[id, entry] : variables_)
        note(entry.symbol);
    for (const auto &[id, entry] : constraints_) {
        note(entry.tag.marker);
        note(entry.tag.other);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    const auto renumbered = [&ids](Symbol symbol) {
        if (symbol.isValid())
            symbol.id = std::uint32_t(std::lower_bound(ids.begin(), ids.end(), symbol.id) - ids.begin()) + 1;
        return symbol;
    };
    const auto renumberTag = [&renumbered](Tag &tag) {
        tag.marker = renumbered(tag.marker);
        tag.other = renumbered(tag.other);
    };
    for (BasicRow &basicRow : rows_) {
        basicRow.basic = renumbered(basicRow.basic);
        basicRow.row.renumber(renumbered);
    }
    for (Level &level : levels_)
        level.row.renumber(renumbered);
    for (auto &[id, entry] : variables_)
        entry.symbol = renumbered(entry.symbol);
    for (auto &[id, entry] : constraints_)
        renumberTag(entry.tag);
    for (auto &[id, entry] : edits_)
        renumberTag(entry.tag);
    // Rows once found infeasible; the rows of symbols no longer in use are gone.
    std::erase_if(infeasibleRows_,
                  [&ids](Symbol symbol) { return !std::binary_search(ids.begin(), ids.end(), symbol.id); });
    for (Symbol &symbol : infeasibleRows_)
        symbol = renumbered(symbol);

    rowIndex_ = std::vector<int>(ids.size() + 1, -1);  // a new vector: assign would keep the capacity
    for (int i = 0; i < int(rows_.size()); ++i)
        rowIndex_[rows_[i].basic.id] = i;
    nextId_ = std::uint32_t(ids.size()) + 1;
    renumberedAt_ = nextId_;
}

// ---- pivoting ------------------------------------------------------------------------------

void Solver::substitute(Symbol symbol, const Row &row)
{
    for (BasicRow &basicRow : rows_) {
        if (basicRow.row.substitute(symbol, row) && !basicRow.basic.isExternal() && basicRow.row.constant() < 0.0)
            infeasibleRows_.push_back(basicRow.basic);
    }
    for (Level &level : levels_)
        level.row.substitute(symbol, row);
    if (artificial_)
        artificial_->substitute(symbol, row);
}

void Solver::pivot(int rowIndex, Symbol entering)
{
    const Symbol leaving = rows_[rowIndex].basic;
    Row row = takeRowAt(rowIndex);
    row.solveFor(leaving, entering);
    substitute(entering, row);
    putRow(entering, std::move(row));
}

void Solver::optimize()
{
    for (int pivots = 0; pivots < kMaxPivots; ++pivots) {
        const Symbol entering = enteringSymbol();
        if (!entering.isValid())
            return;
        const int leaving = leavingRow(entering);
        if (leaving < 0) {
            reportLine("the objective is unbounded; optimisation stopped");
            return;
        }
        pivot(leaving, entering);
    }
    reportLine("optimisation stopped after too many pivots");
}

void Solver::optimizeArtificial()
{
    for (int pivots = 0; pivots < kMaxPivots; ++pivots) {
        const Symbol entering = artificialEnteringSymbol(pivots < kQuickPivots);
        if (!entering.isValid())
            return;
        const int leaving = leavingRow(entering);
        if (leaving < 0) {
            reportLine("the artificial objective is unbounded; optimisation stopped");
            return;
        }
        pivot(leaving, entering);
    }
    reportLine("optimisation stopped after too many pivots");
}

void Solver::dualOptimize()
{
    int pivots = 0;
    while (!infeasibleRows_.empty()) {
        const Symbol leaving = infeasibleRows_.back();
        infeasibleRows_.pop_back();
        const int index = rowIndexOf(leaving);
        if (index < 0)
            continue;
        const double constant = rows_[index].row.constant();
        if (nearZero(constant) || constant >= 0.0)
            continue;
        const Symbol entering = dualEnteringSymbol(rows_[index].row);
        if (!entering.isValid() || ++pivots > kMaxPivots) {
            reportLine("dual optimisation failed");
            infeasibleRows_.clear();
            return;
        }
        pivot(index, entering);
    }
}

// A parameter whose increase lowers the artificial objective. The quick rule takes the one that
// costs the real objective least, which keeps the search local: a layout's new row is usually
// satisfied by moving the new constraint's own error variables, not by shifting the container and
// everything tied to it (which phase two would then have to move back). The safe rule takes the
// lowest id (Bland's rule), which cannot cycle; it takes over after kQuickPivots.
Symbol Solver::artificialEnteringSymbol(bool quick) const
{
    Symbol best;
    for (const Row::Cell &cell : artificial_->cells()) {
        if (cell.symbol.isDummy() || cell.coefficient >= 0.0 || nearZero(cell.coefficient))
            continue;
        if (!quick)
            return cell.symbol;  // cells are sorted: the lowest id
        if (!best.isValid() || lexicographicallyLess(cell.symbol, 1.0, best, 1.0))
            best = cell.symbol;
    }
    return best;
}

// The parameter whose increase lowers the objective: its first non-zero coefficient, strongest
// level first, is negative. Among those, the one with the lowest id.
Symbol Solver::enteringSymbol() const
{
    Symbol best;
    for (size_t level = 0; level < levels_.size(); ++level) {
        for (const Row::Cell &cell : levels_[level].row.cells()) {
            if (cell.symbol.isDummy() || cell.coefficient >= 0.0 || nearZero(cell.coefficient))
                continue;
            if (best.isValid() && best.id <= cell.symbol.id)
                continue;
            bool worsensStrongerLevel = false;
            for (size_t stronger = 0; stronger < level && !worsensStrongerLevel; ++stronger)
                worsensStrongerLevel = !nearZero(levels_[stronger].row.coefficientFor(cell.symbol));
            if (!worsensStrongerLevel)
                best = cell.symbol;
        }
    }
    return best;
}

Symbol Solver::dualEnteringSymbol(const Row &row) const
{
    Symbol best;
    double bestCoefficient = 0.0;
    for (const Row::Cell &cell : row.cells()) {
        if (cell.symbol.isDummy() || cell.coefficient <= 0.0)
            continue;
        if (!best.isValid() || lexicographicallyLess(cell.symbol, cell.coefficient, best, bestCoefficient)) {
            best = cell.symbol;
            bestCoefficient = cell.coefficient;
        }
    }
    return best;
}

// Compares the objective coefficients of a and b, each divided by its row coefficient, level by
// level from the strongest; equal vectors are ordered by id.
bool Solver::lexicographicallyLess(Symbol a, double aDivisor, Symbol b, double bDivisor) const
{
    for (const Level &level : levels_) {
        const double x = level.row.coefficientFor(a) / aDivisor;
        const double y = level.row.coefficientFor(b) / bDivisor;
        if (x < y && !nearZero(x - y))
            return true;
        if (x > y && !nearZero(x - y))
            return false;
    }
    return a.id < b.id;
}

int Solver::leavingRow(Symbol entering) const
{
    double bestRatio = std::numeric_limits<double>::max();
    int found = -1;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const BasicRow &basicRow = rows_[i];
        if (basicRow.basic.isExternal())
            continue;
        const double coefficient = basicRow.row.coefficientFor(entering);
        if (coefficient >= 0.0)
            continue;
        const double ratio = -basicRow.row.constant() / coefficient;
        if (ratio < bestRatio || (found >= 0 && ratio == bestRatio && basicRow.basic.id < rows_[found].basic.id)) {
            bestRatio = ratio;
            found = i;
        }
    }
    return found;
}

// The row to pivot a marker in with, keeping the tableau feasible: a restricted row where the
// marker has a negative coefficient (least ratio), else one where it is positive, else an
// unrestricted row.
int Solver::markerLeavingRow(Symbol marker) const
{
    const double dmax = std::numeric_limits<double>::max();
    double firstRatio = dmax;
    double secondRatio = dmax;
    int first = -1;
    int second = -1;
    int third = -1;
    for (int i = 0; i < int(rows_.size()); ++i) {
        const BasicRow &basicRow = rows_[i];
        const double coefficient = basicRow.row.coefficientFor(marker);
        if (coefficient == 0.0)
            continue;
        if (basicRow.basic.isExternal()) {
            third = i;
        } else if (coefficient < 0.0) {
            const double ratio = -basicRow.row.constant() / coefficient;
            if (ratio < firstRatio) {
                firstRatio = ratio;
                first = i;
            }
        } else {
            const double ratio = basicRow.row.constant() / coefficient;
            if (ratio < secondRatio) {
                secondRatio = ratio;
                second = i;
            }
        }
    }
    return first >= 0 ? first : second >= 0 ? second : third;
}

// ---- row storage ---------------------------------------------------------------------------

int Solver::rowIndexOf(Symbol basic) const
{
    return basic.id < rowIndex_.size() ? rowIndex_[basic.id] : -1;
}

Row *Solver::findRow(Symbol basic)
{
    const int index = rowIndexOf(basic);
    return index >= 0 ? &rows_[index].row : nullptr;
}

Row Solver::takeRowAt(int index)
{
    Row row = std::move(rows_[index].row);
    rowIndex_[rows_[index].basic.id] = -1;
    const int last = int(rows_.size()) - 1;
    if (index != last) {
        rows_[index] = std::move(rows_[last]);
        rowIndex_[rows_[index].basic.id] = index;
    }
    rows_.pop_back();
    return row;
}

void Solver::putRow(Symbol basic, Row row)
{
    if (basic.id >= rowIndex_.size())
        rowIndex_.resize(std::max<size_t>(basic.id + 1, rowIndex_.size() * 2), -1);
    rowIndex_[basic.id] = int(rows_.size());
    rows_.push_back(BasicRow{basic, std::move(row)});
}

}  // namespace platform::solver
