#pragma once
// Finds the words that the n-th word test makes into gaps, in one walk over the text, without a
// pattern matcher. The result is, word for word, what a left-to-right search without overlap for
// "((\S+ ){k}+)(\S+)" gives as its third group (k = words_before):
//
//  - A word is a maximal run of code points that are not ICU white space (\p{White_Space}, the
//    set of "\s"). The class needs no context, so a walk that classifies each code point alone
//    sees the same words; a lone surrogate is one non-white code point, as it is to ICU.
//  - A word continues the run of the word before it when exactly one U+0020 stands between them;
//    anything else between (two blanks, a tab, a no-break space, a line break) starts a new run.
//  - A match needs k words of one run, each followed by its blank, and the word after them; the
//    "{k}+" is possessive, and a search that fails at a word fails at every later word of the same
//    run, so the leftover words of a run choose nothing. Each search goes on at the end of the
//    chosen word, so counting restarts there.
//  Hence: count the words of each run from its start or from the last chosen word; the word that
//  has k counted words before it is chosen. With k = 0 every word is chosen.
//
// Nothing falls outside this: the classification is total over code points (and lone surrogates),
// so no text needs the pattern. The tests hold the scan against the pattern on random texts and
// the classification against ICU on every code point.

#include <QList>
#include <QStringView>
#include <vector>

class LXNthWordScanner {
public:
    struct Word {
        qsizetype start = 0;  // UTF-16 offsets of the chosen word in the scanned text
        qsizetype end = 0;
        friend bool operator==(const Word &, const Word &) = default;
    };

    // A word of the text and whether it continues the run of the word before it.
    struct RunWord {
        Word word;
        bool continues_run = false;
    };

    // The chosen words, in text order. words_before below 0 chooses nothing.
    static QList<Word> chosen_words(QStringView text, qsizetype words_before);

    // The same in two steps, for one text asked for many intervals (the live preview's slider):
    // every word of the text with its run, found once; then the chosen ones among them.
    static std::vector<RunWord> words(QStringView text);
    static QList<Word> choose(const std::vector<RunWord> &words, qsizetype words_before);

    // Whether ICU's "\s" matches the code point.
    static bool is_white_space(char32_t c);
};
