/*
 * Counts down an allowance fixed at construction; a refused or shortened request sets a clipped
 * mark that nothing here resets.
 */
#include "lx_output_budget.hpp"

#include <algorithm>

LXOutputBudget::LXOutputBudget(qint64 input_units)
    : limit_(CONSTANT + INPUT_MULTIPLE * std::max<qint64>(input_units, 0)), remaining_(limit_)
{
}

bool LXOutputBudget::take(qint64 units)
{
    if (units <= 0)
        return true;
    if (units > remaining_) {
        clipped_ = true;
        return false;
    }
    remaining_ -= units;
    return true;
}

qint64 LXOutputBudget::take_pieces(qint64 pieces, qint64 piece_units)
{
    if (pieces <= 0)
        return 0;
    if (piece_units <= 0)
        return pieces;
    // Rounding down keeps the cost within what is left: 10 units at 3 a piece grant 3 pieces and
    // leave 1.
    const qint64 granted = std::min(pieces, remaining_ / piece_units);
    if (granted < pieces)
        clipped_ = true;
    remaining_ -= granted * piece_units;
    return granted;
}
