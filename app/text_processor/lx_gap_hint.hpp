#pragma once
// The hint of one gap: its options with punctuation, case and obfuscation applied as the settings
// ask (LXHintSpelling), whether it is a multiple choice, and the entries of the answer key. A
// source with "/" is a multiple choice: its options are shown shuffled, each behind a check box,
// and the key shows the same fields in the same order, each option as written, with a check mark
// at the correct one: the option that is one of the gap's answers, else the first.

#include "text_processor/lx_gap_settings.hpp"
#include "text_processor/lx_hint_spelling.hpp"

#include <QString>
#include <QStringList>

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

    // What the gap tells its hint: the answers written before its bracket (a choice equal to one
    // of them is a right one) and where the words of the hint stood in the text.
    struct Origin {
        QStringList answers;
        LXWordPlace place;
    };

    // Processes the hint at once with `settings`, bounded as an exercise of its own source, whose
    // language it is spelled in; a null source counts as the empty text. Shuffles with the
    // program's random source.
    explicit LXGapHint(const QString &source, const LXGapSettings &settings = {}, const Origin &origin = {});
    // Processes the hint at once with the request's settings and spelling, drawing the growth of
    // obfuscation from its `budget` and every shuffle from its `random` source.
    LXGapHint(const QString &source, const LXGapSettings &settings, const Origin &origin,
              const LXHintSpelling &spelling, LXOutputBudget &budget, platform::RandomSource &random);

    QString to_s() const;
    bool is_alternatives() const;
    QStringList key_s() const;
    // Appends the entries of key_s(), joined by blanks, to `key`.
    void append_key(QString &key) const;

private:
    void process(const LXGapSettings &settings, const Origin &origin, const LXHintSpelling &spelling,
                 LXOutputBudget &budget, platform::RandomSource &random);
    QStringList src_alternatives() const;
    static QString create_choice_field(const QString &option);
    static QStringList create_choice_fields(const QStringList &options);
    static QStringList spelled(const QStringList &options, const LXGapSettings &settings, const LXWordPlace &place,
                               const LXHintSpelling &spelling);
    QStringList obfuscate(const QStringList &options, const LXObfuscator &word_obfuscator) const;

    QString process_src_;
    bool is_alternatives_ = false;
    QStringList alternatives_;
    QStringList key_entries_;  // in the order the exercise shows the options
};
