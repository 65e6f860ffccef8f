#pragma once
// The one rule for text that comes into a view from outside (typed, pasted, dropped, rewritten):
// the view's text never becomes longer than a document holds (LXDocumentInterface::MAX_TEXT_LENGTH).
// What would make it longer is not put in, and a notice in the view's window says why and that
// the text is as it was. The source editor and the preview say it in the same words.

#include <QtGlobal>

class QWidget;

class LXTextLimit {
public:
    // Whether a text of `length` (UTF-16 code units, as QTextDocument counts them), `added` of
    // them new, may stand; shows the notice in `window` when not.
    static bool admits(QWidget *window, qsizetype length, qsizetype added);
    // Pasted or dropped HTML that cannot be read at all (longer or more intricate than the HTML
    // parser is given time and memory for) brings nothing; the notice in `window` says so.
    static void refuse_unreadable_html(QWidget *window);
};
