#pragma once
// The gap markup every part of the program reads and writes: a marker opens a gap, the next
// marker closes it, and "/" parts the answers inside. It depends on nothing of the program, so
// the generator, the connectors and the source-text tools can all share it without reaching
// into each other.

#include <QList>
#include <QString>

namespace platform::text {
class Regex;
}

class LXGapSyntax {
public:
    static inline const QString GAP_MARKER = QStringLiteral("_");
    static inline const QString GAP_MARKER_ALTERNATIVE = QStringLiteral("/");

    // A newly compiled pattern matching one whole gap: a marker, one or more characters of any
    // kind (line breaks included), as few as possible, and the next marker. Group 1 is the inner
    // text. (Callers include "platform/text/icu_text.hpp" to use it.)
    static platform::text::Regex gap_regex();

    // Where one whole gap stands: from its opening marker to just past its closing one.
    struct Span {
        qsizetype start;
        qsizetype end;
    };
    // Every gap of the text, as gap_regex() finds them, in one pass without the regex engine:
    // a marker, and the first marker after at least one character. The finding of gaps runs at
    // every request over the whole text, so it is worth the few lines.
    static QList<Span> gap_spans(QStringView text);
};
