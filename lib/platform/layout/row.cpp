/*
 * Adds, rescales and substitutes linear expressions held as cells sorted by symbol id. Lookups are
 * binary searches, so every insertion has to keep that order. The mask may claim too much but
 * never too little: inserting sets a bit, erasing leaves it set, and a full merge or a renumbering
 * rebuilds it. A clear bit therefore proves absence, while a set bit still needs a search.
 */
#include "platform/layout/row.hpp"

#include <algorithm>

namespace platform::solver {

namespace {

bool lessById(const Row::Cell &cell, Symbol symbol)
{
    return cell.symbol.id < symbol.id;
}

}  // namespace

std::vector<Row::Cell>::iterator Row::lowerBound(Symbol symbol)
{
    return std::lower_bound(cells_.begin(), cells_.end(), symbol, lessById);
}

void Row::recomputeMask()
{
    mask_ = 0;
    for (const Cell &cell : cells_)
        mask_ |= bit(cell.symbol);
}

const Row::Cell *Row::find(Symbol symbol) const
{
    if (!mayContain(symbol))
        return nullptr;
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol, lessById);
    return it != cells_.end() && it->symbol == symbol ? &*it : nullptr;
}

void Row::insert(Symbol symbol, double coefficient)
{
    auto it = lowerBound(symbol);
    if (it != cells_.end() && it->symbol == symbol) {
        it->coefficient += coefficient;
        if (nearZero(it->coefficient))
            cells_.erase(it);
    } else if (!nearZero(coefficient)) {
        // Kept as an offset because reserve may move the storage and invalidate the iterator.
        const auto offset = it - cells_.begin();
        if (cells_.capacity() == 0)
            cells_.reserve(8);
        cells_.insert(cells_.begin() + offset, Cell{symbol, coefficient});
        mask_ |= bit(symbol);
    }
}

void Row::insert(const Row &other, double coefficient)
{
    constant_ += other.constant_ * coefficient;
    // One or two cells are cheaper to insert singly than to merge through the buffer.
    if (other.cells_.size() <= 2) {
        for (const Cell &cell : other.cells_)
            insert(cell.symbol, cell.coefficient * coefficient);
        return;
    }
    // Merge of two sorted cell lists in a buffer that keeps its capacity from merge to merge; the
    // result is copied back, so that this row's buffer is reused too.
    static thread_local std::vector<Cell> merged;
    merged.clear();
    merged.reserve(cells_.size() + other.cells_.size());
    auto a = cells_.begin();
    auto b = other.cells_.begin();
    while (a != cells_.end() || b != other.cells_.end()) {
        if (b == other.cells_.end() || (a != cells_.end() && a->symbol.id < b->symbol.id)) {
            merged.push_back(*a++);
        } else if (a == cells_.end() || b->symbol.id < a->symbol.id) {
            merged.push_back(Cell{b->symbol, b->coefficient * coefficient});
            ++b;
        } else {
            // A symbol in both rows yields one cell, or none if it cancels: 3 + 1.5 * -2 is 0.
            const double sum = a->coefficient + b->coefficient * coefficient;
            if (!nearZero(sum))
                merged.push_back(Cell{a->symbol, sum});
            ++a;
            ++b;
        }
    }
    cells_.assign(merged.begin(), merged.end());
    recomputeMask();
}

void Row::remove(Symbol symbol)
{
    if (!mayContain(symbol))
        return;
    auto it = lowerBound(symbol);
    if (it != cells_.end() && it->symbol == symbol)
        cells_.erase(it);
}

void Row::reverseSign()
{
    constant_ = -constant_;
    for (Cell &cell : cells_)
        cell.coefficient = -cell.coefficient;
}

// The symbol must be in the row with a non-zero coefficient. Solving 0 = 6 + 2x - 3y for x uses
// the factor -0.5 and leaves x = -3 + 1.5y.
void Row::solveFor(Symbol symbol)
{
    auto it = lowerBound(symbol);
    const double factor = -1.0 / it->coefficient;
    cells_.erase(it);
    constant_ *= factor;
    for (Cell &cell : cells_)
        cell.coefficient *= factor;
}

// Rewrites the row as 0 = this - lhs first: lhs = 4 + 2r becomes r = -2 + 0.5 lhs.
void Row::solveFor(Symbol lhs, Symbol rhs)
{
    insert(lhs, -1.0);
    solveFor(rhs);
}

double Row::coefficientFor(Symbol symbol) const
{
    const Cell *cell = find(symbol);
    return cell ? cell->coefficient : 0.0;
}

bool Row::substitute(Symbol symbol, const Row &row)
{
    if (!mayContain(symbol))
        return false;
    auto it = lowerBound(symbol);
    if (it == cells_.end() || it->symbol != symbol)
        return false;
    const double coefficient = it->coefficient;
    // The cell goes before the expansion is added, or the symbol would stay in the row. With x = 3
    // + y, 1 + 2x becomes 7 + 2y.
    cells_.erase(it);
    insert(row, coefficient);
    return true;
}

}  // namespace platform::solver
