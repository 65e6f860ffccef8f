#pragma once
// The one policy for text that comes into a view from outside (a paste, a drop, Paste and Match
// Style), which the source editor and the preview share, and its bound for typed text.
//
// The data is read once, when this is made: each kind it offers is asked for at most once, and
// only while the data is still there (reading another program's clipboard runs the event loop,
// which the data need not outlive). Then:
//  - a view of plain text (the source editor, and Paste and Match Style anywhere) takes the other
//    program's plain text or, without one, the text of its HTML; a rich view (the preview) takes
//    its HTML written anew (platform::PastedHtml) and imported, and the plain text as above when
//    the HTML shows nothing or has more elements than are written;
//  - HTML that cannot be read at all brings nothing where no plain text stands beside it, and the
//    user is told (LXTextLimit::refuse_unreadable_html);
//  - pictures come from the HTML alone, carried in it (the rich view's sealed document reads no
//    file); a picture offered on its own brings nothing;
//  - line ends ("\r\n", "\r") are paragraph breaks;
//  - each grapheme cluster keeps at most platform::GraphemeBound::kMaxCodePoints code points, with
//    the text around the place it goes into. Nobody is told: what is left out is marks beyond what
//    any writing uses, which no font shows apart from a smear, and a notice would only puzzle;
//  - what would make the text longer than a document holds brings nothing, with LXTextLimit's
//    notice.
// Rich text that holds paragraphs of its own (several, a heading, a list, a table) put in at the
// start or the end of a paragraph stays apart from that paragraph's text, in its own looks.

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocumentFragment>
#include <memory>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QTextCursor;
class QWidget;

namespace platform {
class PastedHtml;
}

class LXTextFromOutside {
public:
    enum class View { PlainText, RichText };

    // Reads `source` for a view of `view`'s kind, to go in place of the selection of `place` (in
    // the view's own document, whose text must be whole); the user is told in `window` when it
    // brings nothing that it offers.
    LXTextFromOutside(const QMimeData *source, View view, const QTextCursor &place, QWidget *window);

    bool brings_nothing() const { return text_.isEmpty() && rich_.isEmpty(); }
    bool is_rich() const { return !rich_.isEmpty(); }
    // Puts it in place of the selection of `cursor` (the place it was read for) as one edit, and
    // leaves the cursor after it: plain text in `plain_format`, each new paragraph in the looks of
    // the one it splits; rich text in its own looks.
    void insert(QTextCursor &cursor, const QTextCharFormat &plain_format) const;

    // What a key or an input method's text `typed` puts in place of the selection of `place`: all
    // of it, or no more than each cluster it makes or joins holds within the bound.
    static QString typed(const QString &typed, const QTextCursor &place);
    // The key or the input method's event as it goes in at the selection of `place`: null when
    // all its text goes in, otherwise a copy that carries what typed() keeps.
    static std::unique_ptr<QKeyEvent> bounded(const QKeyEvent &event, const QTextCursor &place);
    static std::unique_ptr<QInputMethodEvent> bounded(const QInputMethodEvent &event, const QTextCursor &place);

private:
    void take_plain(QString text, const QTextCursor &place, QWidget *window);
    // Takes the HTML written anew and imported; false when it brings the plain text instead (it
    // cannot be read, shows nothing, or has more elements than are written).
    bool take_rich(const platform::PastedHtml &pasted, const QTextCursor &place, QWidget *window);

    QString text_;
    QTextDocumentFragment rich_;
    // Rich text of paragraphs of its own; whether it opens with a list or a table, which Qt puts
    // apart from the paragraph before by itself; the looks of its first paragraph, which a
    // paragraph it fills alone takes.
    bool blocks_ = false;
    bool opens_apart_ = false;
    QTextBlockFormat first_block_;
    QTextCharFormat first_block_chars_;
};
