#pragma once
// Deterministic source texts for the benchmarks: German and English prose marked up with gaps.
// A page is about 2,500 characters with 25 gaps of every kind of the markup, in turn: a word,
// alternatives, a hint in brackets, a multiple choice, credits, an appendix, a gap across a line
// break and a gap of two words. Lines are about 80 characters; every fifth line ends a paragraph.

#include <QString>
#include <QStringList>
#include <cstdint>

inline QString benchSourceText(int pages)
{
    static const QStringList words = {
        "Der",      "Lehrer",   "schreibt", "einen",    "kurzen",  "Text",   "über",   "die",     "Straße", "und",
        "das",      "Wetter",   "im",       "Frühling", "Schüler", "lesen",  "mögen",  "größere", "Häuser", "the",
        "teacher",  "writes",   "a",        "short",    "story",   "about",  "rivers", "gardens", "and",    "quiet",
        "mornings", "children", "read",     "every",    "word",    "before", "lunch",  "while",   "Vögel",  "singen",
    };
    // %1 to %3 are words of the list.
    static const QStringList gapKinds = {
        "_%1_", "_%1/%2_", "_%1 [%2]_", "_%1 [%1/%2/%3]_", "_%1 (2cr)_", "_%1 <%2 %3>_", "_%1\n%2_", "_%1 %2_",
    };
    constexpr int kCharactersPerPage = 2500;
    constexpr int kGapsPerPage = 25;
    constexpr int kLineLength = 80;

    std::uint32_t state = 12345;  // a fixed linear congruential sequence: the same text every run
    auto nextWord = [&state]() -> const QString & {
        state = state * 1664525u + 1013904223u;
        return words[int((state >> 8) % std::uint32_t(words.size()))];
    };

    QString text;
    text.reserve(qsizetype(pages) * (kCharactersPerPage + 100));
    qsizetype lineStart = 0;
    int lines = 0;
    auto append = [&](const QString &piece) {
        text += piece;
        text += u' ';
        if (text.size() - lineStart < kLineLength)
            return;
        text.chop(1);
        text += ++lines % 5 == 0 ? QStringLiteral(".\n\n") : QStringLiteral("\n");
        lineStart = text.size();
    };
    for (int page = 0; page < pages; ++page) {
        const qsizetype pageStart = text.size();
        for (int gap = 0; gap < kGapsPerPage; ++gap) {
            const qsizetype gapAt = pageStart + qsizetype(gap + 1) * kCharactersPerPage / kGapsPerPage - 20;
            while (text.size() < gapAt)
                append(nextWord());
            const QString first = nextWord();
            const QString second = nextWord();
            const QString third = nextWord();
            QString markup = gapKinds[gap % gapKinds.size()];
            append(markup.replace("%1", first).replace("%2", second).replace("%3", third));
        }
        while (text.size() < pageStart + kCharactersPerPage)
            append(nextWord());
    }
    return text;
}
