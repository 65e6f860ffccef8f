#pragma once
// One gap of the exercise, made from the whole text of one gap match (markers included): its
// answers, credits, hint, the fill in which the answer is written, the text behind the fill, and
// its text in the answer key.

#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_gap_settings.hpp"
#include "text_processor/lx_output_budget.hpp"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>

namespace platform {
class RandomSource;
}

class LXGap {
public:
    // Reads the markup at once and keeps `settings`. The gap is bounded as an exercise of its own
    // text (see LXOutputBudget), spelled in its own text's language and shuffles with the
    // program's random source. What does not depend on settings (answers, credits, the gap text)
    // is the same under any.
    explicit LXGap(const QString &text, const LXGapSettings &settings = {});
    // Reads the markup at once and keeps the settings of the request that found the gap; its
    // fills and hint draw from the request's budget and random source, and its hint is spelled
    // in the request's language.
    LXGap(QStringView text, const LXGapSettings &settings, const LXHintSpelling &spelling, LXOutputBudget &budget,
          platform::RandomSource &random);
    ~LXGap();
    LXGap(const LXGap &) = delete;
    LXGap &operator=(const LXGap &) = delete;
    // Movable, so that a request holds its gaps side by side in one vector.
    LXGap(LXGap &&) noexcept;
    LXGap &operator=(LXGap &&) noexcept;

    // The gap's exercise text; asked once per gap, as its fills draw from the budget.
    QString to_s();
    // Appends the same to `text`, with no copy of its own: how the generator asks.
    void append_to(QString &text);

    qint64 credits() const;
    LXGapHint *hint();
    // The answers, "/"-separated in the markup; computed anew at every call.
    QStringList alternatives() const;
    // The gap in the answer key, between two markers.
    QString key_s();
    // Appends key_s() to `key`.
    void append_key(QString &key);

    // What a removed gap leaves of `markup` (a whole gap, markers included): its first answer,
    // without hint, credits mark, appendix or alternatives.
    static QString removed_text(QStringView markup);
    // Whether a gap made of `word` (its two markers around it) reads back as the word: one
    // answer, the word itself, which removing the gap leaves too. A word that holds the markup's
    // own signs so that they mean something ("/" between answers, a marker, a "[hint]", a credits
    // mark "(2cr)", an appendix "<...>") would make a gap that asks for something else, so the gap
    // commands leave it as it is.
    static bool reads_back_as(QStringView word);

    // Where the gap stands in its sentence, for the case of its hint: set before the hint is
    // made (by the exercise text at the latest), and dropped then.
    void set_place(LXWordPlace place) { place_ = std::move(place); }

    std::optional<qint64> numbering() const { return numbering_; }
    void set_numbering(qint64 number) { numbering_ = number; }

    QString gap_text() const { return gap_text_; }
    // The text of the gap's bracket hint, when it holds more than white space.
    std::optional<QString> bracket() const;
    // The text the gap's hint is made from under its settings: the word a word bank lists for it,
    // before it is spelled and obfuscated.
    QString hint_source() const { return hint_src_text(settings()); }

private:
    const LXGapSettings &settings() const { return settings_; }
    LXGapHint *hint(const LXGapSettings &settings);
    bool is_multiple_choice(const LXGapSettings &settings);
    QString answers_text() const;
    QString first_answer() const;
    QString hint_src_text(const LXGapSettings &settings) const;
    static bool is_choice_list(const QString &bracket);
    void preprocess(QStringView text);
    void append_credits(QString &text) const;
    void append_bracket(QString &text, const LXGapSettings &settings);
    void append_fill(QString &text, const LXGapSettings &settings) const;
    void append_word_fill(QString &text, QStringView word, const LXGapSettings &settings) const;
    static qsizetype sized_length(QStringView word, bool remove_punctuation);

    // Which of the characters that the markup operations look for the gap text holds, noted
    // while it is copied: most gaps hold none, and then need none of those operations.
    enum Holds : quint8 {
        HOLDS_CLOSING_PARENTHESIS = 1,  // may end a credits mark
        HOLDS_OPENING_BRACKET = 2,
        HOLDS_CLOSING_BRACKET = 4,
        HOLDS_ALTERNATIVE_MARKER = 8,
    };
    bool holds(Holds characters) const { return (holds_ & characters) != 0; }
    void note_held(QChar c);

    QString gap_text_;
    quint8 holds_ = 0;
    LXGapSettings settings_;
    std::unique_ptr<LXOutputBudget> own_budget_;
    LXOutputBudget *budget_;
    std::unique_ptr<LXHintSpelling> own_spelling_;
    const LXHintSpelling *spelling_;
    LXWordPlace place_;
    platform::RandomSource *random_;
    std::optional<LXGapHint> hint_;  // held in place: one allocation less for each of many gaps
    std::optional<qint64> numbering_;
    // These follow from the gap text, which never changes.
    mutable std::optional<QString> answers_text_;
    mutable std::optional<QString> first_answer_;
    mutable std::optional<qint64> credits_;
};
