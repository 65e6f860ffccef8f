#pragma once
// The hint of one gap: its options with punctuation, case and obfuscation applied as the settings
// ask, whether it is a multiple choice, and the entries of the answer key. A source with "/" is a
// multiple choice: its options are shown shuffled, each behind a check box, and the key shows the
// same fields in the same order with a check mark at the correct (first) option.

#include "text_processor/lx_gap_settings.hpp"

#include <QString>
#include <QStringList>
#include <optional>

class LXObfuscator;
class LXOutputBudget;

namespace platform {
class RandomSource;
}

class LXGapHint {
public:
    // A white large square in text presentation: two code points. The DOCX export puts a check
    // box symbol in place of exactly this sequence.
    static inline const QString CHECKBOX = QStringLiteral("\u2B1C\uFE0E");
    static inline const QString CORRECT_MARKER = QStringLiteral("\u2713");

    // Processes the hint at once with `settings`, bounded as an exercise of its own source; a null
    // source counts as the empty text. Shuffles with the program's random source.
    explicit LXGapHint(const QString &source, const LXGapSettings &settings = {});
    // Processes the hint at once with the request's settings, drawing the growth of obfuscation
    // from its `budget` and every shuffle from its `random` source.
    LXGapHint(const QString &source, const LXGapSettings &settings, LXOutputBudget &budget,
              platform::RandomSource &random);

    QString to_s() const;
    bool is_alternatives() const;
    QStringList key_s() const;
    // Appends the entries of key_s(), joined by blanks, to `key`.
    void append_key(QString &key) const;

private:
    void process(const LXGapSettings &settings, LXOutputBudget &budget, platform::RandomSource &random);
    QStringList src_alternatives() const;
    static QString create_choice_field(const QString &option);
    static QStringList create_choice_fields(const QStringList &options);
    static QStringList normalize(const QStringList &options);
    QStringList obfuscate(const QStringList &options, const LXObfuscator &word_obfuscator) const;
    QString key_entry(const QString &option) const;

    QString process_src_;
    bool is_alternatives_ = false;
    QStringList alternatives_;
    QStringList unshuffled_alternatives_;
    std::optional<QString> correct_field_;  // the first source option as a choice field
};
