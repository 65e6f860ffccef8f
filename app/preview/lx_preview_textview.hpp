#pragma once
// The text view that shows the generated exercise: one printed page wide, rich, editable and
// selectable. What the user changes in it lasts until the next refresh, which replaces the whole
// text; printing and RTF export take its document as the refresh left it.
//
// Page geometry. The page size comes, in points, from a source its controller sets (the current
// document's page layout); the view takes the full sheet, margins not subtracted, as its page, with
// a 16 pt inset around the text. The text is laid out on a 72 dpi device, so one point of the page
// is one pixel of the view: the page shows whole beside the sidebar of a window of the usual size,
// and lines break as they do on paper, where the page is scaled to the sheet. The text is wrapped
// at exactly that width whatever the window's size, so the preview breaks its lines where the
// printed page does. The Qt text view scrolls its own text, so the view's height follows the window
// and only its width is the page's. The page size is read again every time the view enters or
// leaves a parent.
//
// Typing. Whatever the text around the caret looks like, typed text gets the text font and the
// source editor's paragraph style; only in a heading (pasted into the sheet) it takes the heading's
// looks, and the heading stays one. Tab and Shift+Tab move the keyboard focus, they type nothing.
//
// Undo and Redo. The preview keeps a history of its own of what was changed in it since its text
// was last written whole (typing, pastes, the Format menu's commands), and answers "undo:" and
// "redo:" before the document's history does: Undo while it holds a step to take back, Redo while
// it holds changes or steps taken back, which it brings back (Redo right after typing has nothing
// to bring back and does nothing), the caret where the step left it. One burst of typing is one
// step: the keys typed one after the other where the caret stands, until a click, another edit, a
// move of the caret or the keys going elsewhere ends it. Once nothing of its own is left to take
// back, Undo goes to the document's history.
//
// The document's default font is set deliberately (regular Helvetica 12): the sections that carry
// no font of their own (hint words, folding mark) show in it, not in the text font.
//
// Formatting. While the preview has the focus it answers the Format menu (the source editor, plain
// text, does not, so there the items are disabled): Bold, Italic and Underline turn the trait on
// for the selection, or off when all of it has it already; Bigger and Smaller change every run's
// size by one point; Show Fonts applies the font chosen in the font dialog; the alignments set the
// selected paragraphs'. Without a selection the character commands act on the word at the caret.
// Bold and Italic send one action, Bigger and Smaller another; the item's tag tells them apart.
//
// Pasting and dropping. What comes in is data, read once, by the policy the source editor shares
// (LXTextFromOutside): HTML is read by an HTML parser and written anew with what a worksheet shows
// (platform::PastedHtml: paragraphs, headings, bold, italic, underline, lists and tables a few
// deep, counted from the table the caret stands in), and Qt imports only that; HTML with more
// elements than that writes comes in as plain text (the other program's, or the HTML's own), HTML
// that cannot be read at all as the other program's plain text or, without one, not at all, with
// a notice. Pictures come only from the HTML itself, no larger than the page, as the view's
// documents read no file, device or address (platform::SealedTextDocument). Paste and Match Style
// brings the plain text. What would make the text longer than a document holds is not put in,
// with the source editor's notice (LXTextLimit), and no grapheme cluster holds more than a bound
// that real text keeps far within, typed or pasted. Paragraphs of their own (several, a heading, a
// list, a table) pasted at the start or the end of a paragraph stay apart from its text.
//
// Copying, cutting and dragging. What leaves the view is written from a sealed copy of the
// selection (platform::SealedMimeData): plain text, HTML, Markdown and the office text format, a
// picture in each as the bytes the text carries, never read from a file.
//
// Rulers. Copy Ruler takes the paragraph format of the paragraph at the caret (alignment, spacing
// above, below and between the lines, indents, tab stops); Paste Ruler gives it to every paragraph
// the selection touches, their text and its look left as they are. The copied ruler is the
// program's, not the window's: it can be pasted into the preview of another document. Paste Ruler
// is enabled once a ruler was copied. The preview shows no ruler, so nothing answers Show Ruler.

#include "formats/lx_exercise_typesetter.hpp"
#include "modules/lx_text_from_outside.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/responder_chain.hpp"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <vector>

class LXPreviewTextview : public QTextEdit,
                          public LXPreviewFontStyleModule,
                          public platform::ActionResponder,
                          public platform::ActionValidator,
                          public platform::PlainTextInsertion {
    Q_OBJECT
public:
    using PageSizeSource = std::function<QSizeF()>;
    static constexpr qreal TEXT_INSET = LXExerciseTypesetter::TEXT_INSET;  // points
    // A4 portrait, for a view whose controller gives no page size.
    static QSizeF default_page_size() { return {595.0, 842.0}; }

    explicit LXPreviewTextview(const PageSizeSource &page_size_source = {}, QWidget *parent = nullptr);

    // The window's preview view mode.
    int tag() const;
    QString accessibilityLabel() const;

    void set_page_size_source(const PageSizeSource &source) { page_size_source_ = source; }
    // The page in points, asked of the source now.
    QSizeF page_size() const;
    // The page in the view's pixels: origin (0, 0), the page's size.
    QRect paginated_frame() const;
    // Takes the page size afresh: wraps the text at the page width and fixes the view's width.
    void apply_paginated_frame();

    // A new empty document set up as the view's documents are (default font, inset, no undo
    // history), without a layout yet, to be filled and then shown by replace_document.
    QTextDocument *new_document();
    // Shows `document` from new_document in place of the current one, which is deleted. Its
    // layout runs from the top as the view needs it (Qt lays a new document out in steps).
    void replace_document(QTextDocument *document);
    // Scrolls to the position, laying the text out as far as that needs.
    void scroll_to(int vertical, int horizontal);
    // The text is written whole: from now on what is changed in it is a step of its own history,
    // which starts empty.
    void begin_history();

    // The device the text is laid out on: 72 dots per inch (LXExerciseTypesetter's).
    const QPaintDevice *layout_device() const { return LXExerciseTypesetter::layout_device(); }

    // What typed text gets, made anew on every call.
    QTextCharFormat typing_char_format() const;
    QTextBlockFormat typing_block_format() const;

    // Select All from the menu: the whole text, with what its controller still has to write.
    using QTextEdit::selectAll;
    Q_INVOKABLE void selectAll(QObject *sender);

    // The tags of the Format menu's items that share an action.
    enum FontTag { ITALIC_TRAIT = 1, BOLD_TRAIT = 2, SIZE_UP = 3, SIZE_DOWN = 4 };
    static constexpr qreal SIZE_STEP = 1.0;  // points
    // The Format menu's commands; the sender is the menu item.
    Q_INVOKABLE void orderFrontFontPanel(QObject *sender);
    Q_INVOKABLE void addFontTrait(QObject *sender);
    Q_INVOKABLE void underline(QObject *sender);
    Q_INVOKABLE void modifyFont(QObject *sender);
    Q_INVOKABLE void alignLeft(QObject *sender);
    Q_INVOKABLE void alignCenter(QObject *sender);
    Q_INVOKABLE void alignJustified(QObject *sender);
    Q_INVOKABLE void alignRight(QObject *sender);
    Q_INVOKABLE void copyRuler(QObject *sender);
    Q_INVOKABLE void pasteRuler(QObject *sender);
    // Paste Ruler only once a ruler was copied; Undo and Redo while the history has a step for them.
    bool validateAction(const QString &selector) const override;
    // "undo:" and "redo:" before the document's history (see above).
    bool answersAction(const QString &selector) const override;
    bool performAction(const QString &selector, QObject *sender) override;
    // The same by what they do.
    void toggle_trait(FontTag trait);
    void toggle_underline();
    void change_size(qreal points);
    void apply_font(const QFont &font);
    void align(Qt::Alignment alignment);
    void copy_ruler();
    void paste_ruler();
    // The ruler copied last, in this program; none before the first copy.
    static std::optional<QTextBlockFormat> copied_ruler();

    // Paste and Match Style: the plain text of `source` (the other program's, or its HTML's) in
    // the typing attributes, within the text limit.
    void insertPastedPlainText(const QMimeData *source) override;

    // The font dialog of Show Fonts: the font chosen, none when cancelled. Replaceable by tests;
    // install returns the former one, null installs the real dialog.
    using FontChooser = std::function<std::optional<QFont>(QWidget *parent, const QFont &initial)>;
    static FontChooser install_font_chooser(FontChooser chooser);

signals:
    // Something is about to take the view's whole text; whoever still writes it finishes now.
    void whole_text_wanted();

protected:
    bool event(QEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Puts in what came from outside in place of the selection.
    void put_in(const LXTextFromOutside &incoming);
    void setup_layout();
    void setup_document(QTextDocument *document);
    qreal pixels_per_point() const;
    void apply_typing_attributes();
    void restyle_typed_paragraphs(int from_block, int to_block);
    // The selection the character commands act on: the view's, or the word at the caret.
    QTextCursor format_target() const;
    // Calls `change` with each run of the target and its format, then merges what it returned,
    // all as one edit.
    void change_runs(const std::function<QTextCharFormat(const QTextCharFormat &run)> &change);
    // Whether every run of the target satisfies `test`.
    bool all_runs(const std::function<bool(const QTextCharFormat &run)> &test) const;

    // Runs `insert` (a key, an input method's text) in the typing's looks: the text font, and for
    // the paragraphs it touches the source editor's paragraph style; in a heading, in the heading's.
    template <typename Insert>
    void type_in(Insert insert);
    // Runs `edit` (a key, an input method's text) as typing: what it changes joins the burst of
    // typing it goes on with, as one step of the history.
    template <typename Edit>
    void as_typing(Edit edit);
    bool holds_changes() const { return document()->isUndoAvailable(); }

    // The burst of typing going on: the history's depth and the caret after its last key; none
    // (depth 0) once something else happened.
    struct Typing {
        int steps = 0;
        int caret = -1;
    };

    // Where each step of the history left the selection, by the history's depth after it: Qt's
    // Redo leaves the caret at the end of the step's last change, the looks of the paragraph after
    // the typing's last line break when the step is typing, a paragraph too far.
    struct Caret {
        int anchor;
        int position;
    };
    void remember_caret();
    void restore_caret();

    PageSizeSource page_size_source_;
    Typing typing_;
    std::vector<Caret> carets_;
    int changes_ = 0;  // of the text or its formats, counted
};
