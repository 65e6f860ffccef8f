#pragma once
// The exercise generator: turns the marked-up source text of its window's document and the
// exercise settings into the ordered sections of the exercise. Every request reads the text and
// every setting afresh. Its class members are shared by the whole program: the gap markup, the
// values of the enumerated settings, the whole-gap pattern and the numbering function.

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/text/icu_text.hpp"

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
    static inline const QString GAP_MARKER = QStringLiteral("_");
    static inline const QString GAP_MARKER_ALTERNATIVE = QStringLiteral("/");
    static constexpr int GAP_PROPORTIONAL_SIZING = 0;
    static constexpr int GAP_EQUAL_SIZING = 1;
    static constexpr int HINT_BEFORE_TEXT = 0;
    static constexpr int HINT_BEHIND_GAPS = 1;
    static constexpr int HINT_BEHIND_TEXT_FOLDING = 2;
    static constexpr int HINT_BEHIND_TEXT_NO_FOLDING = 3;
    static constexpr int HINT_NONE = 4;
    static constexpr int PLAIN_TEXT_MODE = 0;
    static constexpr int DOCX_MODE = 1;

    // A newly compiled pattern matching one whole gap: a marker, one or more characters of any
    // kind (line breaks included), as few as possible, and the next marker. Group 1 is the inner text.
    static platform::text::Regex gap_regex();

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
    QVariant cval(const QString &key) const { return processor_cval(key); }

private:
    // Where one gap match stands in the text it was found in.
    struct GapSpan {
        qsizetype start;
        qsizetype end;
    };
    static QList<GapSpan> find_gaps(const QString &text);
    // The text with the i-th span replaced by what `append_gap` appends for i.
    static QString splice_gaps(const QString &text, const QList<GapSpan> &spans,
                               const std::function<void(qsizetype i, QString &result)> &append_gap);
    QString exercise_source(bool scramble);
    QString key_text(const QString &base, const QList<GapSpan> &spans) const;
    QString task_text(qint64 credits_total) const;
    QString total_credits(qint64 credits_total, bool framed = false) const;
    Exercise parse_string_to_kestro_text(const QString &text, const QList<GapSpan> &spans);
    Exercise create_output(const QString &exercise_text, qint64 credits_total, const QStringList &hints) const;

    // Hint words, distractors, fold line and line numbers.
    QString source_text() const;
    QString hint_words(const QStringList &hints) const;
    QStringList user_distractors() const;
    QStringList random_text_distractors() const;
    static QString random_word_sample(qint64 word_count, const QStringList &words);
    QString folding_mark() const;
    QString number_paragraphs(const QString &text) const;
    LXObfuscator obfuscator() const;

    int mode_ = PLAIN_TEXT_MODE;
    std::unique_ptr<LXParagraphScrambler> paragraph_scrambler_;
    std::vector<std::unique_ptr<LXGap>> gaps_;
};
