#pragma once
// The five figures of the statistics panel — gaps, characters, words, sentences, reading time —
// and the texts the panel shows for them.
//
// The figures are defined by ICU patterns: words are half the positions where "\b" matches,
// sentences the matches of "\w\.\s|\w\?\s|\w!\s", gaps the matches of the gap regex. Three ICU
// searches per keystroke over a 200-page text cost more than a frame, so the counts are taken
// in one hand-written pass over the UTF-16 text that mirrors ICU's rules exactly:
//  - a word character is one of ICU's \w set [\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\u200c\u200d]
//    ("_" is one, so a gap "_house_" is one word and "don't" two);
//  - "\b" passes over characters that extend a grapheme or format it (Grapheme_Extend, Cf): they
//    are never a boundary and are skipped when looking back, so the boundaries are the edges of
//    the maximal runs of word characters once those characters are left out, two per run;
//  - a sentence end is a word character, ".", "?" or "!", and a White_Space character (ICU \s);
//  - a gap is as LXGapSyntax pairs the markers (the gap regex's pairing, without the regex).
// The character classes come from ICU once, into a table for the Basic Multilingual Plane; a
// differential test holds the pass against the patterns over random texts.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

class LXTextStatistics {
public:
    // The keys of the panel's rows, in the order in which the values are handed over.
    static inline const QString GAPS = QStringLiteral("gaps");
    static inline const QString CHARACTERS = QStringLiteral("characters");
    static inline const QString WORDS = QStringLiteral("words");
    static inline const QString SENTENCES = QStringLiteral("sentences");
    static inline const QString READING_TIME = QStringLiteral("reading_time");
    static QStringList keys() { return {GAPS, CHARACTERS, WORDS, SENTENCES, READING_TIME}; }

    static constexpr int WORDS_PER_MINUTE = 200;

    struct Figures {
        qsizetype gaps = 0;
        qsizetype characters = 0;  // code points: a letter outside the BMP or an emoji counts once
        qsizetype words = 0;
        qsizetype sentences = 0;
        bool operator==(const Figures &) const = default;
    };

    static Figures count(QStringView text);
    // The figures of `after`, which is `before` with [from, old_end) replaced by [from, new_end),
    // from `figures`, those of `before`: only the stretch between the white space around the
    // edit is counted again (the count carries no state past a white-space character), and the
    // gaps only when the edit can have changed how the markers pair. Equal to count(after).
    static Figures recount(const Figures &figures, QStringView before, QStringView after, qsizetype from,
                           qsizetype old_end, qsizetype new_end);
    static qsizetype word_count(QStringView text);
    static qsizetype sentence_count(QStringView text);
    static qsizetype gap_count(QStringView text);
    // "%.2f min" of words / 200 rounded to hundredths, halves up, with the decimal sign of the
    // program's language ("0.44 min", German "0,44 min").
    static QString reading_time(qsizetype words);
    // The five (key, text) pairs handed to the panel, in order.
    static QList<std::pair<QString, QString>> items(const Figures &figures);

    // The character classes of the pass, for its tests.
    static bool is_word_character(char32_t c);
    static bool is_boundary_transparent(char32_t c);
    static bool is_white_space(char32_t c);
};
