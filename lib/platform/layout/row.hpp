#pragma once
// A row of the simplex tableau: constant + sum(coefficient * symbol). The cells are kept sorted by
// symbol id in one flat vector, which keeps the many small rows of a layout cheap to merge.

#include "platform/layout/symbol.hpp"

#include <cstdint>
#include <vector>

namespace platform::solver {

class Row {
public:
    struct Cell {
        Symbol symbol;
        double coefficient;
    };

    explicit Row(double constant = 0.0) : constant_(constant) {}

    double constant() const { return constant_; }
    const std::vector<Cell> &cells() const { return cells_; }
    bool isConstant() const { return cells_.empty(); }

    // Adds `value` to the constant and returns the new constant.
    double add(double value) { return constant_ += value; }
    // Adds coefficient * symbol; a cell whose coefficient becomes zero goes away.
    void insert(Symbol symbol, double coefficient = 1.0);
    // Adds coefficient * other.
    void insert(const Row &other, double coefficient = 1.0);
    void remove(Symbol symbol);
    void reverseSign();

    // Turns `0 = this` into `symbol = ...`: the row then defines symbol.
    void solveFor(Symbol symbol);
    // For the row `lhs = this`: moves lhs in and solves for rhs.
    void solveFor(Symbol lhs, Symbol rhs);

    double coefficientFor(Symbol symbol) const;
    bool contains(Symbol symbol) const { return mayContain(symbol) && find(symbol) != nullptr; }
    // Replaces symbol by the expression `row`; returns whether the row held the symbol.
    bool substitute(Symbol symbol, const Row &row);
    // Gives every symbol the id `renumbered(symbol)` returns; the new ids must keep the old ones'
    // order, so that the cells stay sorted.
    template <typename Renumbered>
    void renumber(const Renumbered &renumbered)
    {
        for (Cell &cell : cells_)
            cell.symbol = renumbered(cell.symbol);
        recomputeMask();
    }

private:
    // A superset of the symbols in the row, one bit per id modulo 64: most rows are told apart
    // from a symbol without a search.
    static std::uint64_t bit(Symbol symbol) { return std::uint64_t(1) << (symbol.id & 63u); }
    bool mayContain(Symbol symbol) const { return mask_ & bit(symbol); }
    void recomputeMask();

    const Cell *find(Symbol symbol) const;
    std::vector<Cell>::iterator lowerBound(Symbol symbol);

    double constant_;
    std::vector<Cell> cells_;
    std::uint64_t mask_ = 0;
};

// Coefficients this close to zero count as zero.
inline bool nearZero(double value)
{
    return value < 1e-8 && value > -1e-8;
}

}  // namespace platform::solver
