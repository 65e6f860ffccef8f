#pragma once
// Rewrites a text by counting words. A word is a run of non-whitespace characters, so punctuation
// belongs to the word it touches; words count as one run only while exactly one space (U+0020)
// separates them, and any other whitespace (a line break, a tab, a no-break space, two spaces)
// starts the count again.
//
// Two operations on the working string:
//  - process(): the n-th word test. Every old gap gives way to its first answer (a lone marker
//    goes), then every (gap_every + 1)-th word of a run of that text becomes a gap.
//    gap_every 0 makes every word a gap. The words are those of the pattern "((\S+ ){k}+)(\S+)"
//    with k = gap_every, found by LXNthWordScanner in one walk: the live preview runs this on
//    every slider step, and a matcher at every word was most of its time.
//  - style_with_block(): the C-test cut. The second half of every gap_every-th word of a run
//    becomes a gap, for the first MAX_CUTS such words; the last word of a run is never cut.
// Either gap takes the word without the sentence punctuation at its edges (LXWordEdges, in the
// text's language), which stays on the sheet: "_centre_." and "an_sah_,", while an abbreviation
// keeps its full stop where it is one: "_Mr._", but "_Test_." before the next sentence. The n-th
// word test counts a word of two runs ("z. B.", "5,5 %") as one word and gaps it whole. A word of
// punctuation alone gets no gap and is no cut; a number ("5.5%", "1990") and an abbreviation
// ("Dr.", "z.B.", either run of "z. B.") are no cut either, as half of one tells nothing of the
// rest: each counts as a word left whole.

#include "lx_nth_word_scanner.hpp"
#include "lx_string_processor.hpp"
#include "lx_word_edges.hpp"

#include <optional>
#include <vector>

class LXNthTestProcessor : public LXStringProcessor {
public:
    static constexpr int DEFAULT_GAP_EVERY = 5;
    static constexpr int MAX_CUTS = 25;

    int gap_every() const { return gap_every_; }
    void set_gap_every(int value) { gap_every_ = value; }

    // The n-th word test; returns the working string. With gap_every below 0 no word is chosen.
    QString process() override;
    // The C-test cut of the working string from `from` on, the text before it staying as it is;
    // returns the working string. With gap_every below 1 no word is cut.
    QString style_with_block(qsizetype from = 0);

    // How the C-test cuts one word: the kept part holds the first floor(L / 2) of its L characters
    // that are not punctuation, with any punctuation before and among them; the gap takes the
    // rest of the word up to the sentence punctuation at its end, which stays behind the gap.
    // The three parts joined are the word again; the gap is empty for a word of punctuation alone,
    // a number (a word with a digit) and an abbreviation of `language` or of any language.
    struct Cut {
        QString kept;
        QString gap;
        QString behind;
    };
    static Cut split_for_cut(const QString &word, const QString &language = {});

private:
    // The working string with its gaps removed and the words of that, kept for the next process()
    // of the same string: each step of the live preview asks for another interval of one
    // unchanged text.
    // The words counted are those of LXWordEdges, each with the run of the first of its runs.
    struct Scanned {
        QString input;
        LXWordEdges ungapped;  // the text and its language
        std::vector<LXNthWordScanner::RunWord> words;
        std::vector<LXWordEdges::Part> parts;  // of each word
    };
    const Scanned &scanned(const QString &text);
    static void count_words(Scanned &scanned);

    // Puts every chosen word of the working string between two markers.
    void gap_chosen_words(const QList<LXNthWordScanner::Word> &chosen, const Scanned &words);

    // The C-test pattern for the current interval, for a search in `text`. Group 1 holds the
    // words before the chosen one, each with its space; group 3 the chosen word with the space
    // behind it.
    platform::text::Regex ctest_nth_regex(const QString &text) const;
    static platform::text::Regex run_pattern(qsizetype words_before, const QString &chosen);
    // The match with its chosen word cut, or nothing when that word has nothing to cut.
    static std::optional<QString> cut_replacement(const platform::text::RegexMatch &match, const LXWordEdges &edges);
    static Cut split_in_text(const LXWordEdges &edges, qsizetype start, qsizetype end);
    static Cut split_for_cut(const QString &word, const LXWordEdges::Part &part);

    int gap_every_ = DEFAULT_GAP_EVERY;
    std::optional<Scanned> scanned_;
};
