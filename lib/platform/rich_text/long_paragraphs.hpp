#pragma once
// What keeps the layout of a text document linear in the length of its longest word (see
// platform/app/long_word_wrap.hpp for the view that follows an edited document): a paragraph that
// holds a run of more than LONGEST_WORD characters without a place to break the line is broken
// anywhere (QTextOption::WrapAnywhere), which Qt does in linear time, and the layouts of such
// paragraphs keep their shaped glyphs, so that drawing any part of them does not shape them anew.

#include <QStringView>

class QTextDocument;

namespace platform {

class LongParagraphs {
public:
    // In UTF-16 code units.
    static constexpr qsizetype LONGEST_WORD = 10000;

    // The length of the longest run of `text` without a space at which a line may break.
    static qsizetype longestRun(QStringView text);
    // Whether a paragraph of `document` from the one at `from` to the one at `to` holds a long run.
    static bool holdsLongRun(const QTextDocument &document, int from, int to);
    // Makes the layout of each paragraph of `document` from the one at `from` to the one at `to`
    // that is longer than LONGEST_WORD keep its shaped glyphs (QTextLayout::setCacheEnabled).
    static void keepGlyphs(QTextDocument &document, int from = 0, int to = -1);
    // Lays out a document that no view shows (one to print): broken anywhere when it holds a long
    // run, and keeping the glyphs of its long paragraphs.
    static void fitForPrinting(QTextDocument &document);
};

}  // namespace platform
