#pragma once
// Deterministic source texts for the benchmarks: German and English prose marked up with gaps
// ("_word_"), a few per line, about 2,000 characters a page.

#include <QString>
#include <QStringList>
#include <cstdint>

inline QString benchSourceText(int pages)
{
    static const QStringList words = {
        "Der",     "Lehrer",  "schreibt", "einen",   "kurzen",  "Text",     "über",     "die",
        "Straße",  "und",     "das",      "Wetter",  "im",      "Frühling", "Schüler",  "lesen",
        "mögen",   "größere", "Häuser",   "the",     "teacher", "writes",   "a",        "short",
        "story",   "about",   "rivers",   "gardens", "and",     "quiet",    "mornings", "children",
        "read",    "every",   "word",     "before",  "lunch",   "while",    "Vögel",    "singen",
    };
    constexpr int kCharactersPerPage = 2000;
    constexpr int kLineLength = 80;

    std::uint32_t state = 12345;  // a fixed linear congruential sequence: the same text every run
    auto nextIndex = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    };

    QString text;
    text.reserve(qsizetype(pages) * (kCharactersPerPage + 100));
    for (int page = 0; page < pages; ++page) {
        const qsizetype pageEnd = text.size() + kCharactersPerPage;
        int line = 0;
        while (text.size() < pageEnd) {
            const qsizetype lineEnd = text.size() + kLineLength;
            while (text.size() < lineEnd) {
                const QString &word = words[nextIndex(int(words.size()))];
                text += nextIndex(5) == 0 ? u'_' + word + u'_' : word;  // about one word in five is a gap
                text += u' ';
            }
            text += ++line % 5 == 0 ? QStringLiteral(".\n\n") : QStringLiteral("\n");
        }
    }
    return text;
}
