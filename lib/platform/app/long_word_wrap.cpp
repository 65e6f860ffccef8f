#include "long_word_wrap.hpp"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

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

LongWordWrap::LongWordWrap(QTextEdit *view) : QObject(view), view_(view), own_mode_(view->wordWrapMode()) {}

void LongWordWrap::showDocument(QTextEdit *view, QTextDocument *document)
{
    auto *wrap = view->findChild<LongWordWrap *>(QString(), Qt::FindDirectChildrenOnly);
    if (!wrap)
        wrap = new LongWordWrap(view);
    wrap->follow(document);
}

qsizetype LongWordWrap::longestRun(QStringView text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (breaksLine(text[i])) {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return std::max(longest, text.size() - start);
}

void LongWordWrap::keepGlyphsOfLongParagraphs(QTextDocument &document, int from, int to)
{
    if (to < 0)
        to = document.characterCount();
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        if (block.length() > LONGEST_WORD)
            block.layout()->setCacheEnabled(true);
    }
}

void LongWordWrap::follow(QTextDocument *document)
{
    QObject::disconnect(connection_);
    document_ = document;
    // Before the view takes the document: taking it lays it out in the view's mode.
    if (document)
        keepGlyphsOfLongParagraphs(*document);
    setBreakAnywhere(document && holdsLongRun(0, document->characterCount()));
    view_->setDocument(document);
    if (document)
        connection_ = connect(document, &QTextDocument::contentsChange, this, &LongWordWrap::contentsChange);
}

// A change can make a long run only in the paragraphs it touches (a removed space joins two runs
// there); it can end the last long run anywhere in the text, which is looked at whole then.
void LongWordWrap::contentsChange(int position, int, int added)
{
    keepGlyphsOfLongParagraphs(*document_, position, position + added);
    if (!anywhere_) {
        if (holdsLongRun(position, position + added))
            setBreakAnywhere(true);
    } else if (!holdsLongRun(0, document_->characterCount())) {
        setBreakAnywhere(false);
    }
}

// Whether a paragraph from the one at `from` to the one at `to` holds a long run.
bool LongWordWrap::holdsLongRun(int from, int to) const
{
    for (QTextBlock block = document_->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.length() > LONGEST_WORD && longestRun(block.text()) > LONGEST_WORD)
            return true;
    }
    return false;
}

void LongWordWrap::setBreakAnywhere(bool anywhere)
{
    anywhere_ = anywhere;
    view_->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : own_mode_);
}

}  // namespace platform
