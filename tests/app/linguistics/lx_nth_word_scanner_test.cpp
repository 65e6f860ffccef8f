// The scanner chooses the words that the n-th word pattern chooses, on random texts built from
// the characters that matter to the pattern and for many intervals, and it classifies every code
// point as ICU's "\s" does. The n-th word test on top of it gives what the pattern's replacement
// gives, each gap around the part of the chosen word a gap may take.

#include "linguistics/lx_nth_test_processor.hpp"
#include "linguistics/lx_nth_word_scanner.hpp"
#include "linguistics/lx_word_edges.hpp"
#include "text_processor/lx_gap.hpp"

#include "platform/text/icu_text.hpp"

#include <gtest/gtest.h>

#include <random>

using platform::text::Regex;

namespace {

// The n-th word pattern, searched left to right without overlap; group 3 is the chosen word.
Regex reference_pattern(int words_before)
{
    return Regex(QStringLiteral("((\\S+ ){%1}+)(\\S+)").arg(words_before), Regex::DotAll);
}

QList<LXNthWordScanner::Word> words_of_pattern(const Regex &pattern, const QString &text)
{
    QList<LXNthWordScanner::Word> words;
    for (const platform::text::RegexMatch &match : pattern.findAll(text))
        words.append({match.groupStarts[3], match.groupEnds[3]});
    return words;
}

// What the n-th word test gives by the pattern: old gaps removed, then each match replaced by
// group 1 and group 3 with markers around the part of it a gap may take where it stands (none
// around punctuation alone, nor around a part whose gap would read otherwise, LXGap::reads_back_as).
// The pieces of these texts never make a word of two runs.
QString nth_word_test_by_pattern(const Regex &pattern, const QString &text)
{
    LXStringProcessor processor;
    processor.set_src_string(text);
    processor.remove_all_gaps();
    const LXWordEdges edges(processor.process_string());
    return pattern.replaceAll(processor.process_string(), [&edges](const platform::text::RegexMatch &m) {
        const QString word = m.group(3);
        const LXWordEdges::Part found = edges.word_at(m.groupStarts[3]).part;
        const LXWordEdges::Part part{found.start - m.groupStarts[3], found.end - m.groupStarts[3]};
        if (part.empty() || !LXGap::reads_back_as(QStringView(word).sliced(part.start, part.end - part.start)))
            return m.group(1) + word;
        return m.group(1) + word.first(part.start) + u'_' + word.sliced(part.start, part.end - part.start) + u'_' +
               word.sliced(part.end);
    });
}

QString nth_word_test(const QString &text, int gap_every)
{
    LXNthTestProcessor processor;
    processor.set_src_string(text);
    processor.set_gap_every(gap_every);
    return processor.process();
}

// Letters, digits, marks, punctuation, symbols, the gap marker and old gaps; characters outside
// the Basic Multilingual Plane and lone surrogates; characters that look like space but are not.
const QStringList non_white_pieces = {
    "a",
    "B",
    "ä",
    "2",
    "٣",
    "e\u0301",
    "\u0301",
    "_",
    "_ab cd_",
    "_x_",
    ".",
    ",",
    "„",
    "—",
    "$",
    "😀",
    "\U0001D504",
    QString(QChar(0xD800)),
    QString(QChar(0xDC00)),
    "\u200B",
    "\u180E",
    "\uFEFF",
    "\u001C",
    "\u001F",
    QString(QChar(0)),
};
// Blanks, tabs, no-break spaces, line breaks of every kind and other white space.
const QStringList white_pieces = {
    " ",  "  ",     "\t",     "\u00A0", "\n",     "\r",     "\r\n",   "\v",
    "\f", "\u0085", "\u2028", "\u2029", "\u2003", "\u202F", "\u3000", "\u1680",
};

// Texts of pieces drawn at random from both lists, blanks weighted: short runs, odd mixtures.
QStringList mixed_texts(std::mt19937 &random)
{
    QStringList pieces = non_white_pieces + white_pieces;
    for (int i = 0; i < 8; ++i)
        pieces << " ";
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        const int length = int(random() % 30);
        for (int j = 0; j < length; ++j)
            text += pieces[qsizetype(random() % pieces.size())];
        texts << text;
    }
    return texts;
}

// Words of one to three pieces, mostly separated by one blank: long runs broken now and then.
QStringList run_texts(std::mt19937 &random)
{
    QStringList texts;
    for (int i = 0; i < 2000; ++i) {
        QString text;
        if (random() % 4 == 0)
            text += white_pieces[qsizetype(random() % white_pieces.size())];
        const int words = int(random() % 40);
        for (int w = 0; w < words; ++w) {
            const int length = 1 + int(random() % 3);
            for (int j = 0; j < length; ++j)
                text += non_white_pieces[qsizetype(random() % non_white_pieces.size())];
            if (random() % 8 == 0)
                text += white_pieces[qsizetype(random() % white_pieces.size())];
            else if (w + 1 < words || random() % 2 == 0)
                text += u' ';
        }
        texts << text;
    }
    return texts;
}

}  // namespace

TEST(LXNthWordScanner, ChoosesTheWordsOfThePatternForEveryInterval)
{
    std::mt19937 random(7);
    const QStringList texts = mixed_texts(random) + run_texts(random);
    for (const int words_before : {0, 1, 2, 3, 4, 5, 6, 9, 15}) {
        const Regex pattern = reference_pattern(words_before);
        for (const QString &text : texts) {
            ASSERT_EQ(LXNthWordScanner::chosen_words(text, words_before), words_of_pattern(pattern, text))
                << words_before << ": " << text.toStdString();
            ASSERT_EQ(nth_word_test(text, words_before), nth_word_test_by_pattern(pattern, text))
                << words_before << ": " << text.toStdString();
        }
    }
}

TEST(LXNthWordScanner, SeparatesWordsWhereIcuFindsWhiteSpaceOnEveryCodePoint)
{
    const Regex white_space("\\s");
    QString all, non_white;
    for (char32_t point = 0; point <= 0x10FFFF; ++point) {
        if (point >= 0xD800 && point <= 0xDFFF)
            continue;
        const QString character = QString::fromUcs4(&point, 1);
        all += character;
        if (!LXNthWordScanner::is_white_space(point))
            non_white += character;
    }
    EXPECT_EQ(white_space.replaceAllLiteral(all, ""), non_white);

    // Lone surrogates: leads in a row, then trails in a row, kept apart so that none pairs.
    QString lone;
    for (char16_t unit = 0xD800; unit <= 0xDFFF; ++unit) {
        lone += QChar(unit);
        EXPECT_FALSE(LXNthWordScanner::is_white_space(unit)) << int(unit);
        if (unit == 0xDBFF)
            lone += u'a';
    }
    EXPECT_FALSE(white_space.contains(lone));
    EXPECT_EQ(LXNthWordScanner::chosen_words(lone, 0), (QList<LXNthWordScanner::Word>{{0, lone.size()}}));
}
