#pragma once
// HTML of a rich text, as readers of HTML show the text again: Qt's HTML (QTextDocument::toHtml),
// with what only Qt and browsers read of it said as every reader reads it:
//  - superscript and subscript, which Qt gives as a span's "vertical-align" (a word processor
//    reading the HTML leaves it on the line), as <sup> and <sub> inside the span;
//  - a nested list, which Qt writes with a left margin of nought and its own "-qt-list-indent"
//    (a word processor takes the margin as the list's indent and shows every level flush left),
//    without the margin;
//  - every run's font size (stateFonts), and a heading's family, the text's: Qt leaves out a
//    run's family where it is the text's, and a word processor shows a heading in a font of its
//    own heading style then.
// Text is escaped in Qt's HTML, so every "<" read here begins one of Qt's own tags.

#include <QString>

class QTextDocument;

namespace platform {

class HtmlWriter {
public:
    static QString write(const QTextDocument &document);
};

}  // namespace platform
