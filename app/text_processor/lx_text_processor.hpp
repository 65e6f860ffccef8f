#pragma once
// The exercise generator: turns the marked-up source text of its window's document and the
// exercise settings into the ordered sections of the exercise. Every request reads the text and
// every setting afresh, once, into one snapshot that all its parts share, and bounds what the
// settings can add to the output (LXOutputBudget). Its class members are shared by the whole
// program: the gap markup, the values of the enumerated settings, the whole-gap pattern and the
// numbering function.

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/text/icu_text.hpp"
#include "text_processor/lx_exercise_settings.hpp"
#include "text_processor/lx_gap_syntax.hpp"
#include "text_processor/lx_output_budget.hpp"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LXGap;
class LXObfuscator;
class LXParagraphScrambler;

class LXTextProcessor : public LXKestroConnectorsModule, public LXLocalizationModule {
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
    static constexpr int PLAIN_TEXT_MODE = 0;
    static constexpr int DOCX_MODE = 1;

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

    // A processor that reads the document of `owner` (its own window); without an owner, the
    // document of the application's current window.
    explicit LXTextProcessor(LXWindowControllerInterface *owner = nullptr);
    explicit LXTextProcessor(LXDocumentInterface *owner);
    ~LXTextProcessor();
    LXTextProcessor(const LXTextProcessor &) = delete;
    LXTextProcessor &operator=(const LXTextProcessor &) = delete;

    Exercise process(int mode = PLAIN_TEXT_MODE);

    // The gaps of the last request, in the order of the exercise text.
    const std::vector<std::unique_ptr<LXGap>> &gaps() const { return gaps_; }

private:
    // What one request works from: the settings and the source text, read once at its start,
    // and the allowance for what the settings add.
    struct Request {
        Request(const LXExerciseSettings &settings, const QString &source);
        LXExerciseSettings settings;
        QString source;
        LXOutputBudget budget;
    };

    // Where one gap match stands in the text it was found in.
    struct GapSpan {
        qsizetype start;
        qsizetype end;
    };
    static QList<GapSpan> find_gaps(const QString &text);
    // The text with the i-th span replaced by what `append_gap` appends for i.
    static QString splice_gaps(const QString &text, const QList<GapSpan> &spans,
                               const std::function<void(qsizetype i, QString &result)> &append_gap);
    QString exercise_source(const Request &request);
    QString key_text(const QString &base, const QList<GapSpan> &spans) const;
    QString task_text(qint64 credits_total, const LXExerciseSettings &settings) const;
    QString total_credits(qint64 credits_total, const LXExerciseSettings &settings, bool framed = false) const;
    Exercise parse_string_to_kestro_text(const QString &text, const QList<GapSpan> &spans, Request &request);
    Exercise create_output(const QString &exercise_text, qint64 credits_total, const QStringList &hints,
                           Request &request) const;
    static void report_clipping(const LXOutputBudget &budget);

    // Hint words, distractors, fold line and line numbers.
    QString source_text() const;
    QString hint_words(const QStringList &hints, Request &request) const;
    QStringList user_distractors(Request &request) const;
    QStringList random_text_distractors(Request &request) const;
    static QString random_word_sample(qint64 word_count, const QStringList &words);
    QString folding_mark() const;
    static QString number_paragraphs(const QString &text, const LXExerciseSettings &settings);
    static LXObfuscator obfuscator(Request &request);

    int mode_ = PLAIN_TEXT_MODE;
    std::unique_ptr<LXParagraphScrambler> paragraph_scrambler_;
    std::vector<std::unique_ptr<LXGap>> gaps_;
};
