#pragma once
// How much one exercise may grow beyond its input. Most of an exercise is a copy of its text
// (once in the exercise, once in the key) plus a few characters per gap, line or paragraph; what
// the settings can multiply without limit is drawn from this allowance instead: the fills (gap
// length times fill text, per answer character or per blank), the growth of obfuscated hints
// and distractors (every replaced letter becomes the whole fill text), and the words drawn from
// the text as distractors.
//
// The allowance is INPUT_MULTIPLE times the input plus CONSTANT UTF-16 units, the input being
// the source text and the text settings. A real exercise stays far below it: equal gaps of 300
// fill characters on every single word of a text use about 40 times the text. A damaged or
// hostile setting (a gap length of two billion, a fill text of a million characters, a million
// distractors) is clipped at the allowance instead of taking minutes and gigabytes; the request
// then reports the clipping once.

#include <QtGlobal>

class LXOutputBudget {
public:
    static constexpr qint64 INPUT_MULTIPLE = 64;
    static constexpr qint64 CONSTANT = qint64(1) << 20;

    // The allowance of an input of `input_units` UTF-16 units.
    explicit LXOutputBudget(qint64 input_units);

    // Takes `units` if they are left and answers whether it did; otherwise takes nothing and
    // marks the output clipped.
    bool take(qint64 units);
    // Takes as many whole pieces of `piece_units` each, up to `pieces`, as are left, and answers
    // their number; fewer than asked marks the output clipped.
    qint64 take_pieces(qint64 pieces, qint64 piece_units);

    qint64 limit() const { return limit_; }
    qint64 remaining() const { return remaining_; }
    bool clipped() const { return clipped_; }

private:
    qint64 limit_;
    qint64 remaining_;
    bool clipped_ = false;
};
