#pragma once
// One gap of the exercise, made from the whole text of one gap match (markers included): its
// answers, credits, hint, the fill in which the answer is written, the text behind the fill, and
// its text in the answer key.

#include "modules/lx_kestro_connectors_module.hpp"
#include "text_processor/lx_gap_hint.hpp"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class LXGap : public LXKestroConnectorsModule {
public:
    // Reads the markup at once; settings are read later, at each use, from `owner`'s window.
    explicit LXGap(const QString &text, const LXKestroConnectorsModule *owner = nullptr);
    ~LXGap();
    LXGap(const LXGap &) = delete;
    LXGap &operator=(const LXGap &) = delete;

    // The gap's exercise text; asked once per gap, as it appends to the output.
    QString to_s();
    QString process();

    qint64 credits() const;
    LXGapHint *hint();
    // The answers, "/"-separated in the markup; computed anew at every call.
    QStringList alternatives() const;
    // The gap in the answer key, between two markers.
    QString key_s();

    std::optional<qint64> numbering() const { return numbering_; }
    void set_numbering(qint64 number) { numbering_ = number; }

    QString gap_text() const { return gap_text_; }

private:
    bool is_multiple_choice();
    std::optional<QString> key_string() const;
    QString first_answer() const;
    QString hint_src_text() const;
    void preprocess(const QString &text);
    static QString fold_white_space(const QString &text);
    QString credits_text() const;
    QString bracket_text();
    QString fill_string() const;
    // The settings that size a fill, read once for all the words of one fill.
    struct FillSettings {
        QString fill;
        qint64 length;
        bool equal_sizing;
        bool remove_punctuation;
    };
    FillSettings fill_settings() const;
    QString word_fill(const QString &word) const { return word_fill(word, fill_settings()); }
    static QString word_fill(const QString &word, const FillSettings &settings);
    static QString remove_line_start_space(const QString &text);

    QString gap_text_;
    QString gap_org_text_;
    QString gap_output_;
    std::unique_ptr<LXGapHint> hint_;
    std::optional<qint64> numbering_;
    // Both follow from the gap text, which never changes.
    mutable std::optional<QString> first_answer_;
    mutable std::optional<qint64> credits_;
};
