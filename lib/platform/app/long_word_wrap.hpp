#pragma once
// Keeps a text view's layout linear in the length of its longest word.
//
// A text view breaks its lines at word boundaries and, where a word is longer than a line, inside
// the word (QTextOption::WrapAtWordBoundaryOrAnywhere). Qt finds out that a word does not fit by
// measuring it to its end, and does so again for every line the word fills: the time to lay out a
// paragraph grows with the square of its longest word. A pasted blob of a megabyte without a
// space (a data URL, base64, a text run together) would hold the program for many minutes,
// showing it, editing it, previewing, printing or exporting it.
//
// No word of a language comes near LONGEST_WORD characters. While a document holds a run of more
// than that without a place to break the line (a space that may break), its view breaks lines
// anywhere (QTextOption::WrapAnywhere), which Qt does in linear time; once no such run is left,
// the view's own mode comes back. The text itself is never changed. The mode is set before the
// view takes a document, and for each change of the text in the document's contentsChange, which
// Qt sends before it lays the change out; so no layout in the slow mode ever meets a long run.
// Copies of the document (printing) take the mode with them.
//
// A paragraph that long fills many screens or pages; Qt shapes a paragraph's text anew each time
// it draws any part of it, once for every screen painted and every page printed, unless its
// layout keeps its glyphs. So the layouts of such paragraphs keep them (keepGlyphsOfLongParagraphs).

#include "platform/rich_text/long_paragraphs.hpp"

#include <QObject>
#include <QStringView>
#include <QTextOption>

class QTextDocument;
class QTextEdit;

namespace platform {

class LongWordWrap : public QObject {
    Q_OBJECT
public:
    // In UTF-16 code units.
    static constexpr qsizetype LONGEST_WORD = LongParagraphs::LONGEST_WORD;

    // Shows `document` in `view` (in place of QTextEdit::setDocument) with the wrap mode that fits
    // it, and keeps the mode fitting through every change of its text. The view's wrap mode when
    // this is first called for it is its own mode.
    static void showDocument(QTextEdit *view, QTextDocument *document);

    // The length of the longest run of `text` without a space at which a line may break.
    static qsizetype longestRun(QStringView text) { return LongParagraphs::longestRun(text); }

    // Makes the layout of each paragraph of `document` from the one at `from` to the one at `to`
    // that is longer than LONGEST_WORD keep its shaped glyphs (QTextLayout::setCacheEnabled).
    static void keepGlyphsOfLongParagraphs(QTextDocument &document, int from = 0, int to = -1)
    {
        LongParagraphs::keepGlyphs(document, from, to);
    }

private:
    explicit LongWordWrap(QTextEdit *view);

    void follow(QTextDocument *document);
    void contentsChange(int position, int removed, int added);
    bool holdsLongRun(int from, int to) const;
    void setBreakAnywhere(bool anywhere);

    QTextEdit *view_;
    QTextOption::WrapMode own_mode_;
    QTextDocument *document_ = nullptr;
    QMetaObject::Connection connection_;
    bool anywhere_ = false;
};

}  // namespace platform
