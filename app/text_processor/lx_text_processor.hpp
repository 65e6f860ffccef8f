#pragma once
// The exercise generator: a function of a marked-up source text, a snapshot of the exercise
// settings, the output mode and a random source, which gives the ordered sections of the
// exercise. It needs no document and no window: the preview, printing and every export are
// readers of the same sections. A request of a document reads its text and every setting afresh,
// once, into the snapshot that all parts of the request share, and bounds what the settings can
// add to the output (LXOutputBudget). Its random choices are drawn from a source seeded by that
// text and the settings that change the draw, so the preview, the printout and every export of a
// document show one draw until the text or such a setting changes; a setting that only changes the
// look (key, task, credits, fill, gap length, numbering) keeps it. Its class members name the
// values of the enumerated settings and the numbering function, which the inspectors and the
// exports read too; the gap markup is LXGapSyntax's and LXGapParts'.

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/text/icu_text.hpp"
#include "text_processor/lx_exercise_settings.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"
#include "text_processor/lx_hint_spelling.hpp"
#include "text_processor/lx_output_budget.hpp"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LXDocumentInterface;
class LXObfuscator;
class LXParagraphScrambler;

namespace platform {
class RandomSource;
}

class LXTextProcessor : public LXLocalizationModule {
public:
    static inline const QString &GAP_MARKER = LXGapSyntax::GAP_MARKER;
    static inline const QString &GAP_MARKER_ALTERNATIVE = LXGapSyntax::GAP_MARKER_ALTERNATIVE;
    static constexpr int GAP_PROPORTIONAL_SIZING = 0;
    static constexpr int GAP_EQUAL_SIZING = 1;
    static constexpr int HINT_BEFORE_TEXT = 0;
    static constexpr int HINT_BEHIND_GAPS = 1;
    static constexpr int HINT_BEHIND_TEXT_FOLDING = 2;
    static constexpr int HINT_BEHIND_TEXT_NO_FOLDING = 3;
    static constexpr int HINT_NONE = 4;
    // What the exercise is made for: plain text (the preview, printing, RTF) or a Word file.
    // Never stored, so a type of its own rather than a number.
    enum class OutputMode { PLAIN_TEXT_MODE, DOCX_MODE };
    using enum OutputMode;

    // A newly compiled pattern matching one whole gap (LXGapSyntax::gap_regex).
    static platform::text::Regex gap_regex() { return LXGapSyntax::gap_regex(); }

    // A new numbering function with its own counter: the n-th call with t returns "n t".
    using NumberBlock = std::function<QString(const QString &)>;
    static NumberBlock number_block();

    // One section of the exercise: "task_text", "hint_words", "gap_text", "folding_mark",
    // "key_headline" or "key", and its text.
    struct Section {
        QString tag;
        QString text;
        bool operator==(const Section &) const = default;
    };
    using Exercise = QList<Section>;

    LXTextProcessor();
    ~LXTextProcessor();
    LXTextProcessor(const LXTextProcessor &) = delete;
    LXTextProcessor &operator=(const LXTextProcessor &) = delete;

    // The exercise of `source` under `settings` in the output `mode`, every random choice (hint
    // order, choices, scrambled paragraphs, anagrams, drawn distractors) drawn from `random`.
    Exercise process(const QString &source, const LXExerciseSettings &settings, OutputMode mode,
                     platform::RandomSource &random);
    // The exercise of `document`: its source text and a snapshot of its exercise settings. Unless
    // another source is given, it draws from a source seeded with draw_seed of that text and
    // snapshot: every request of a document whose text and draw settings are unchanged, in either
    // mode and in every process, gives the same word bank, choices and paragraph order.
    Exercise process(LXDocumentInterface &document, OutputMode mode = PLAIN_TEXT_MODE);
    Exercise process(LXDocumentInterface &document, OutputMode mode, platform::RandomSource &random);
    // The same, for one request, with a processor of its own.
    static Exercise exercise_of(LXDocumentInterface &document, OutputMode mode = PLAIN_TEXT_MODE);

    // The seed of a document's own draw: a 64-bit hash of the text and of the settings that change
    // what is drawn (LXExerciseSettings::draw_fingerprint), the same in every process. Not qHash,
    // which is seeded anew in every process. The output mode is no part of it: the Word file must
    // show the orders the preview shows, and the modes draw alike.
    static std::uint64_t draw_seed(const QString &source, const LXExerciseSettings &settings);

    // The gaps of the last request, in the order of the exercise text.
    const std::vector<LXGap> &gaps() const { return gaps_; }

private:
    // What one request works from: the settings and the source text, read once at its start,
    // and the allowance for what the settings add.
    struct Request {
        Request(const LXExerciseSettings &settings, const QString &source, platform::RandomSource &random);
        const LXExerciseSettings &settings;
        const QString &source;
        LXOutputBudget budget;
        platform::RandomSource &random;
        LXHintSpelling spelling;  // in the source text's language
    };

    // Where one gap match stands in the text it was found in.
    using GapSpan = LXGapSyntax::Span;
    static QList<GapSpan> find_gaps(const QString &text);
    // The text with the i-th span replaced by what `append_gap` appends for i.
    static QString splice_gaps(const QString &text, const QList<GapSpan> &spans,
                               const std::function<void(qsizetype i, QString &result)> &append_gap);
    QString exercise_source(const Request &request);
    QString key_text(const QString &base, const QList<GapSpan> &spans);
    QString task_text(qint64 credits_total, const LXExerciseSettings &settings) const;
    QString total_credits(qint64 credits_total, const LXExerciseSettings &settings, bool framed = false) const;
    Exercise parse_string_to_kestro_text(const QString &text, const QList<GapSpan> &spans, Request &request);
    static LXWordPlace place_of_gap(const QString &text, const QList<GapSpan> &spans, qsizetype i,
                                    const Request &request);
    static QString sentence_after(const QString &text, const QList<GapSpan> &spans, qsizetype i);
    Exercise create_output(const QString &exercise_text, qint64 credits_total, const QStringList &hints,
                           Request &request) const;
    static void report_clipping(const LXOutputBudget &budget);
    static bool lists_hint_words(const LXGapSettings &settings);

    // Hint words, distractors, fold line and line numbers.
    QString hint_words(const QStringList &hints, Request &request) const;
    // The word as the word bank lists it before obfuscation: spelled as the hint settings ask
    // (LXHintSpelling) and stripped; none when nothing is left of it.
    static std::optional<QString> word_bank_entry(const QString &word, const LXWordPlace &place,
                                                  const Request &request);
    QStringList user_distractors(Request &request, QSet<QString> &listed) const;
    QStringList random_text_distractors(Request &request, QSet<QString> &listed) const;
    static QString bank_word(const QString &word, const LXHintSpelling &spelling);
    QSet<QString> words_of_hints(const LXHintSpelling &spelling) const;
    QSet<QString> words_of_gaps(const LXHintSpelling &spelling) const;
    static qsizetype source_position(qsizetype at, const QList<GapSpan> &gaps, const QList<qsizetype> &removed_at);
    static LXWordPlace place_of_word(const QString &text, const GapSpan &word, qsizetype in_source,
                                     const Request &request);
    QString folding_mark() const;
    static QString number_paragraphs(const QString &text, const LXExerciseSettings &settings);
    static LXObfuscator obfuscator(Request &request);

    OutputMode mode_ = PLAIN_TEXT_MODE;
    std::unique_ptr<LXParagraphScrambler> paragraph_scrambler_;
    std::vector<LXGap> gaps_;  // side by side: a long text has thousands
};
