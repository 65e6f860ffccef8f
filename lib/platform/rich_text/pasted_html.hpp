#pragma once
// HTML that comes from another program (a paste, a drop), read by an HTML parser (HtmlTree) and
// written anew: what Qt's rich-text import is given is HTML of our own, never the other
// program's, and it holds only what a worksheet shows:
//  - paragraphs, headings, line breaks, preformatted text (its white space kept);
//  - bold, italic and underline, from the elements that mean them (b, strong, i, em, u, …) and
//    from a style attribute's font-weight, font-style and text-decoration; superscript and
//    subscript from sup and sub and from a raised or lowered vertical-align, which baseline ends
//    (2⁸ − 1 is not 28 − 1);
//  - lists, kMaxListDepth deep; tables, kMaxTableDepth deep counted from the place the HTML goes
//    into, at most kMaxColumns cells a row (the cells past them go into the last one);
//  - pictures carried in data: URLs, each at most SealedTextDocument::kMaxImagePixels and all of
//    them kMaxPicturePixels; any other picture is written as the placeholder's data: URL, so no
//    picture of the text names a file, a device or an address.
// Scripts, styles, the head, forms' controls, frames and embedded objects are left out; any
// other element is read through to its text. A list or table deeper than its bound is written
// as lines (a row's cells side by side, a blank between them), and inline elements never nest in
// what is written, so what Qt imports is a few elements deep whatever the HTML's depth. What is
// written closes every element in the order it opened them, whatever the HTML nests in what.
//
// Every bound is applied while writing: the text is written up to maxLength characters and only
// counted past them (TooLong, with the length it would have had, as Qt counts it: a character
// for each paragraph break, line break, picture and table cell); more than kMaxElements
// elements are not written at all (TooManyElements: the caller takes the plain text instead).
// The work is one walk of the tree, without recursion, and what is written is never longer than
// a fixed multiple of the text.
//
// The plain text (text) is the text of the same walk as a browser's plain-text copy of the page
// reads: each paragraph, heading, preformatted block, quotation, whole list and whole table a
// paragraph of the text, a blank line apart from the next (as the source's paragraphs are); other
// blocks and line breaks on lines of their own; a list's items each on a line after its bullet or
// its number (counted per list, from its start), nested items indented; a table's rows on lines of
// their own, their cells a tab apart; no-break spaces as blanks.

#include "html_tree.hpp"
#include "sealed_text_document.hpp"

#include <QString>
#include <QStringView>

class QTextCursor;

namespace platform {

class PastedHtml {
public:
    static constexpr int kMaxTableDepth = 2;
    static constexpr int kMaxListDepth = 3;
    static constexpr int kMaxColumns = 16;
    static constexpr qsizetype kMaxElements = 20000;
    static constexpr qint64 kMaxPicturePixels = 4 * SealedTextDocument::kMaxImagePixels;

    // Unread: the HTML could not be read (isReadable), so nothing was written or counted.
    enum class Outcome { Unread, Written, TooLong, TooManyElements };
    struct Rewritten {
        Outcome outcome = Outcome::Unread;
        QString content;       // the HTML or text; empty unless written
        qsizetype length = 0;  // of the whole text, also past the longest asked for
    };

    // How many tables stand around the cursor's place: the count that html() is handed.
    static int tablesAround(const QTextCursor &cursor);
    // How deep tables nest around the paragraphs of `document`.
    static int tableDepth(const QTextDocument &document);

    // Parses the HTML (HtmlTree's bounds).
    explicit PastedHtml(QStringView html);

    // Whether the HTML was read; HTML too long or too costly to parse is not.
    bool isReadable() const { return tree_.read(); }
    // The HTML to import, for a place inside `tablesAround` tables.
    Rewritten html(qsizetype maxLength, int tablesAround = 0) const;
    // The plain text; never TooManyElements.
    Rewritten text(qsizetype maxLength) const;

private:
    HtmlTree tree_;
};

}  // namespace platform
