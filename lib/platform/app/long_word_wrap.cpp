#include "long_word_wrap.hpp"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace platform {

LongWordWrap::LongWordWrap(QTextEdit *view) : QObject(view), view_(view), own_mode_(view->wordWrapMode()) {}

void LongWordWrap::showDocument(QTextEdit *view, QTextDocument *document)
{
    auto *wrap = view->findChild<LongWordWrap *>(QString(), Qt::FindDirectChildrenOnly);
    if (!wrap)
        wrap = new LongWordWrap(view);
    wrap->follow(document);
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
    return LongParagraphs::holdsLongRun(*document_, from, to);
}

void LongWordWrap::setBreakAnywhere(bool anywhere)
{
    anywhere_ = anywhere;
    view_->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : own_mode_);
}

}  // namespace platform
