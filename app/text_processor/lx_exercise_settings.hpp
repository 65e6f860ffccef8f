#pragma once
// Every exercise setting the generator uses, read together at the start of a request. Nothing
// can change them while the request runs, so the request, its gaps, hints and paragraph
// scrambler all work from this one snapshot; the next request reads the settings afresh.
// Fields instead of key texts: a misspelled setting is a compile error, not a silent false.

#include "text_processor/lx_gap_settings.hpp"

#include <QByteArray>
#include <QString>

class LXTextProcessingConfig;

class LXExerciseSettings {
public:
    // The current values of `source`. Default-made, every value is zero, false or empty.
    static LXExerciseSettings read(const LXTextProcessingConfig &source);

    // What makes a gap and its hint (hint mode, sizing, fill, obfuscation, …).
    LXGapSettings gap;

    bool include_task = false;
    bool task_show_credits = false;
    QString task_text;
    bool include_key = false;
    bool number_paragraphs = false;
    bool scramble_paragraphs = false;
    QString scramble_task_text;
    QString distractors_list;
    qint64 text_distractors_number = 0;

    // The UTF-16 units of the settings that are texts: they are input to the exercise as much as
    // the source text is.
    qint64 text_units() const;

    // The values that change what is drawn or from what, in a fixed order and byte order, each
    // text framed by its length: equal in every process for equal values, different when one of
    // them differs. A document's draw is seeded from it (with the text), so that a setting that
    // only changes the look (key, task, credits, fill, gap length and sizing, numbering) leaves
    // the word bank, the paragraph order and the choices as printed. A field added here that
    // changes a draw must be added to it too, or changing it would keep the old orders.
    QByteArray draw_fingerprint() const;
};
