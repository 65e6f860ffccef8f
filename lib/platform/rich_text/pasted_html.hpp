#pragma once
// HTML that comes from another program (a paste, a drop), looked at before Qt's rich-text import
// takes it.
//
// What the import and the layout after it cost grows faster than the HTML: every element looks at
// the elements around it, so the import grows with the square of the nesting depth (3,000 nested
// <b> take half a second, 30,000 half a minute), and a table lays out what it holds again for each
// table around it, about twice the work per level (a page of text in 8 nested tables takes
// seconds, in 20 a minute; 3,000 of them overflow the stack). An attribute's value costs far less
// than text: a picture's data: URL of 1.6 MB is read in 20 ms, style sheets in attributes in a
// tenth of text's time. `measure` reads the HTML once, without building a tree: its weight, each
// character counted 2^n times inside n nested tables (a character of an attribute's value a 16th),
// and the depth of its elements. HTML whose weight or depth is beyond the bounds is not imported
// (`importable`); what is pasted then is its plain text (`plainText`, when the other program
// offers none of its own).
//
// The reading knows start tags, end tags, comments, declarations and the raw text of <script>,
// <style> and <title>. An end tag closes the nearest open element of its name and those inside
// it; elements that have no content (br, img, …) or end in "/>" open nothing; a <p>, <li>, <td>,
// <tr>, <dt>, <dd> or <option> closes one of its kind that is still open right before it. Any
// other HTML that leaves elements open counts them as nested, which errs on the safe side.

#include <QString>
#include <QStringView>

namespace platform {

class PastedHtml {
public:
    // About the work of a page of formatted text; Qt imports and lays out HTML of this weight in
    // well under a second.
    static constexpr qsizetype kMaxWeight = qsizetype(1) << 18;
    static constexpr int kMaxDepth = 200;

    struct Measure {
        qsizetype weight = 0;
        int depth = 0;  // the deepest nesting of elements
    };
    // Stops as soon as a bound is passed: what it gives then is only past that bound.
    static Measure measure(QStringView html);
    static bool importable(QStringView html);
    // The text of the HTML without its markup, as Qt's import would give its characters: entities
    // resolved, white space folded, a line break for each <br> and between block elements (each
    // cell of a table after a blank); the raw text of <script>, <style> and <title> left out.
    static QString plainText(QStringView html);
};

}  // namespace platform
