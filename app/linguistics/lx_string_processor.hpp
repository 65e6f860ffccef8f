#pragma once
// The base of the processors that rewrite a source text by rule. It keeps its own copy of the
// text it was given (the source string) and a working copy that the rewriting steps change in
// place; callers hand in a text, run one operation and take the working string back. It never
// touches a document or an editor.

#include "platform/text/icu_text.hpp"

#include <QString>
#include <optional>

class LXStringProcessor {
public:
    static inline const QString DEFAULT_PROCESS_STRING = QStringLiteral("LXTextProcessor default process string");

    LXStringProcessor() = default;
    virtual ~LXStringProcessor() = default;
    LXStringProcessor(const LXStringProcessor &) = delete;
    LXStringProcessor &operator=(const LXStringProcessor &) = delete;

    // The rewriting operation; the base one returns the source string unchanged.
    virtual QString process();

    // The text to rewrite; a default text until one is given.
    const QString &src_string();
    // Takes a copy of `text` as the source string and starts a new working string from it, so
    // whatever earlier steps did to the working string is dropped.
    void set_src_string(const QString &text);
    // The working string, started from the source string on first read.
    QString &process_string();

    // Removes every gap of the working string as without_gaps() does. True when the text
    // changed, that is when it held a marker.
    bool remove_all_gaps();
    // Replaces every match of `pattern` (three groups) in the working string by group 1, a marker,
    // group 3 and a marker; group 2 lies inside group 1. True when anything matched.
    bool gap_all_for_regex(const platform::text::Regex &pattern);

    static QString gap_marker();

    // What a marker that pairs with no other (the last of an odd count) becomes.
    enum class LoneMarkers { Delete, Keep };
    // Whether something other than white space touches a stretch of text from outside, on either
    // side; at the start and the end of the whole text nothing does.
    struct Touching {
        bool before;
        bool after;
    };
    // `text` with every gap (as LXGapSyntax::gap_spans pairs them) given way to what a removed
    // gap leaves (removed_gap): a hint, credits mark, appendix or alternative left behind would
    // read as plain text, which the n-th word test and the C-test, removing old gaps first, would
    // count and cut as words. `outside` tells what touches `text` when it is a part of a longer
    // text. The text itself when it holds no marker.
    static QString without_gaps(const QString &text, LoneMarkers lone = LoneMarkers::Delete,
                                Touching outside = {false, false});

    // What removing one gap leaves in its place.
    struct RemovedGap {
        QString text;
        qsizetype answer_start = 0;  // where the answer lies in `text`
        qsizetype answer_length = 0;
    };
    // What removing the gap `markup` (markers included) leaves: its first answer alone
    // (LXGap::removed_text), and the white space that stood between the answer and a marker
    // where, without it, the answer would run into what touches the gap from outside on that side
    // ("I _like _it." gives "I like it.", not "I likeit."). Where white space stands outside, or
    // the text begins or ends, the gap's own goes, so no blank is doubled.
    static RemovedGap removed_gap(QStringView markup, Touching touching);

    // `text` is empty once one trailing line break ("\n", "\r" or "\r\n") is ignored.
    static bool is_blank_text(const QString &text);
    // Whether `c` is white space as ICU's "\s" has it.
    static bool is_white_space(QChar c);

private:
    std::optional<QString> src_string_;
    std::optional<QString> process_string_;
};
