#pragma once
// The keys of the 26 exercise settings, each written once: the settings table and every typed
// read of a setting name these constants, so a misspelled key does not compile.

#include <QString>

class LXExerciseKey {
public:
    // The n-th word test's preview buttons.
    static inline const QString START_PREVIEW = QStringLiteral("start_preview");
    static inline const QString CANCEL_PREVIEW = QStringLiteral("cancel_preview");
    static inline const QString SUBMIT_PREVIEW = QStringLiteral("submit_preview");

    // Hints and distractors.
    static inline const QString HINT_SHOW_MODE = QStringLiteral("hint_show_mode");
    static inline const QString HINT_DISTRACTORS = QStringLiteral("hint_distractors");
    static inline const QString HINT_DISTRACTORS_LIST = QStringLiteral("hint_distractors_list");
    static inline const QString HINT_REMOVE_PUNCTUATION = QStringLiteral("hint_remove_punctuation");
    static inline const QString HINT_LOWER_CASE = QStringLiteral("hint_lower_case");
    static inline const QString HINT_TEXT_DISTRACTORS = QStringLiteral("hint_text_distractors");
    static inline const QString HINT_TEXT_DISTRACTORS_NUMBER = QStringLiteral("hint_text_distractors_number");
    static inline const QString HINT_OBFUSCATE_MODE = QStringLiteral("hint_obfuscate_mode");
    static inline const QString HINT_MULTIPLE_WORDS = QStringLiteral("hint_multiple_words");

    // Gaps.
    static inline const QString GAP_INCLUDE_HINTS = QStringLiteral("gap_include_hints");
    static inline const QString GAP_NUMBER_GAPS = QStringLiteral("gap_number_gaps");
    static inline const QString GAP_SHOW_CREDITS = QStringLiteral("gap_show_credits");
    static inline const QString GAP_SIZING_MODE = QStringLiteral("gap_sizing_mode");
    static inline const QString GAP_FILL_CHARACTER = QStringLiteral("gap_fill_character");
    static inline const QString GAP_LENGTH = QStringLiteral("gap_length");

    // The task line, the key and the paragraphs.
    static inline const QString INCLUDE_TASK = QStringLiteral("include_task");
    static inline const QString INCLUDE_KEY = QStringLiteral("include_key");
    static inline const QString NUMBER_PARAGRAPHS = QStringLiteral("number_paragraphs");
    static inline const QString SCRAMBLE_PARAGRAPHS = QStringLiteral("scramble_paragraphs");
    static inline const QString SCRAMBLE_TASK_TEXT = QStringLiteral("scramble_task_text");
    static inline const QString TASK_TEXT = QStringLiteral("task_text");
    static inline const QString TASK_SHOW_CREDITS = QStringLiteral("task_show_credits");

    // The n-th word test's interval (the exercise model's copy).
    static inline const QString NTH_WORD_GAP_EVERY = QStringLiteral("nth_word_gap_every");
};
