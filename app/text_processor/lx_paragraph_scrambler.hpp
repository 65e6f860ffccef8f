#pragma once
// The paragraph-ordering variant of the exercise: the paragraphs (parted by a blank line) in a
// random order that never reads as the text did (unless all are the same text), each behind a
// field in which the learner writes its former number; the key's base text with the numbers
// filled in; and the words the task line gains. Numbered paragraphs carry their number in the new
// order, so the exercise never prints the answer of a field.

#include "mosansview/module/lx_localization_module.hpp"
#include "text_processor/lx_exercise_settings.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class RandomSource;
}

class LXParagraphScrambler : public LXLocalizationModule {
public:
    // Works with the settings of the request that made it and shuffles with its random source (the
    // program's when none is given).
    explicit LXParagraphScrambler(LXTextProcessor::OutputMode mode = LXTextProcessor::PLAIN_TEXT_MODE,
                                  const LXExerciseSettings &settings = {}, platform::RandomSource *random = nullptr);

    QString scramble(const QString &text);
    QString task_text() const;
    // The same paragraphs in the same shuffled order as the scrambled text, each field filled with
    // the paragraph's own former number.
    QString key_text();

    QString src_string() const { return src_string_; }
    void set_src_string(const QString &text);

private:
    const LXExerciseSettings &settings() const { return settings_; }
    const QStringList &paragraphs();
    // Positions in paragraphs(), in the shuffled order. Shuffling positions rather than texts lets
    // equal paragraphs (repeated lines, runs of blank lines) keep their own numbers.
    const QList<qsizetype> &mixed_paragraphs();
    // The paragraphs in the shuffled order as the exercise shows them, numbered where asked.
    const QStringList &shown_paragraphs();
    static QString filler() { return QStringLiteral("."); }
    QString fill_in_field() const;
    QString key_field(qsizetype number) const;

    LXTextProcessor::OutputMode mode_;
    LXExerciseSettings settings_;
    platform::RandomSource *random_;
    QString src_string_;
    std::optional<QStringList> paragraphs_;
    std::optional<QList<qsizetype>> mixed_paragraphs_;
    std::optional<QStringList> shown_paragraphs_;
};
