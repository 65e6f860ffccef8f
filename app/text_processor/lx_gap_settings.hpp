#pragma once
// The exercise settings that shape a gap and its hint, read together. The generator reads them
// once per request, as nothing can change them while it runs, and hands the same values to every
// gap. Default-made, every value is zero, false or empty.

#include <QString>

class LXTextProcessingConfig;

class LXGapSettings {
public:
    // The current values of `source`.
    static LXGapSettings read(const LXTextProcessingConfig &source);

    bool hints_behind_gaps() const;
    bool equal_sizing() const;

    bool number_gaps = false;
    bool show_credits = false;
    qint64 hint_show_mode = 0;
    qint64 sizing_mode = 0;
    QString fill_character;
    qint64 gap_length = 0;
    bool remove_punctuation = false;
    bool lower_case = false;
    bool multiple_words = false;
    qint64 obfuscate_mode = 0;
};
