#pragma once
// The exercise generator. Its class members are shared by the whole program: the gap markup, the
// values of the enumerated settings, the whole-gap pattern and the numbering function.

#include "platform/text/icu_text.hpp"

#include <QString>
#include <functional>

class LXTextProcessor {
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
};
