/*
 * A paragraph's length is tested before its text is scanned, since one no longer than LONGEST_WORD
 * cannot hold a longer run. Printing turns on glyph caching first, then switches wrapping for the
 * whole document if one paragraph holds such a run.
 */
#include "long_paragraphs.hpp"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace platform {

namespace {

// A space at which Qt may break a line: not a no-break space (U+00A0, U+2007, U+202F), which
// belongs to the run around it. The zero-width space breaks too.
bool breaksLine(QChar c)
{
    return (c.isSpace() && c.decompositionTag() != QChar::NoBreak) || c == QChar(0x200B);
}

}  // namespace

qsizetype LongParagraphs::longestRun(QStringView text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (breaksLine(text[i])) {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    // No space closes the last run, so it is measured here: "ab cde" gives max(2, 6 - 3) = 3, and
    // empty text gives 0.
    return std::max(longest, text.size() - start);
}

bool LongParagraphs::holdsLongRun(const QTextDocument &document, int from, int to)
{
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        // length() counts the paragraph separator too, so 10000 unbroken characters pass the first
        // test and fail the second.
        if (block.length() > LONGEST_WORD && longestRun(block.text()) > LONGEST_WORD)
            return true;
    }
    return false;
}

void LongParagraphs::keepGlyphs(QTextDocument &document, int from, int to)
{
    if (to < 0)
        to = document.characterCount();
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        if (block.length() > LONGEST_WORD)
            block.layout()->setCacheEnabled(true);
    }
}

void LongParagraphs::fitForPrinting(QTextDocument &document)
{
    keepGlyphs(document);
    if (!holdsLongRun(document, 0, document.characterCount()))
        return;
    // Starting from the document's current option keeps its alignment and tabs.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document.setDefaultTextOption(option);
}

}  // namespace platform
