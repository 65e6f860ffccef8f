#pragma once
// The source text view: a plain-text editor on the document's own QTextDocument (the text
// storage's), so every edit is an edit of the document's text.
//
// One fixed typography: Geneva 14 (through the font provider), left-aligned paragraphs with 2 pt
// between lines and 1.2 times the natural line height, the source text colour, and an inset of
// 32 pt around the text. Points become pixels at the screen's resolution, so the inset keeps its
// proportion to the font.
//
// None of the settings may become a step of the document's history or mark it changed, since
// the QTextDocument is the document's text:
//  - the font is the QTextDocument's default font and the colour the widget's palette (neither
//    is recorded anywhere);
//  - the inset is the viewport's margin, not the document's margin (a root frame format change
//    is an entry of QTextDocument's history, which the undo bridge would turn into a step);
//  - the paragraph style is a block format, which QTextDocument can only hold per block: it is
//    set with QTextDocument's own history switched off, which clears that history (the undo
//    bridge keeps its steps independently of it), and it is set again whenever a whole-text
//    replacement (loading, reverting, an n-th word test preview) has dropped the block formats.
//    Blocks made by typing, pasting or undoing take the format of the block they split from.
// Gap colours, tints and the Gap attribute never become character formats here either; they
// live in the highlighters' side table. Typed text therefore always comes out in the typing
// attributes: it carries no format of its own.
//
// Undo and Redo belong to the document's one history, never to QTextDocument's own: the view
// leaves their keys to the window's menu and, where no menu takes them, sends "undo:" and
// "redo:" along its responder chain itself; its context menu's Undo and Redo do the same. The
// context menu also starts with "Turn selection into gap" (the action add_gap); its key, Ctrl+G,
// belongs to the Edit menu's item alone, so the context menu item shows none.
//
// The text never grows beyond the longest a document holds (LXDocumentInterface::MAX_TEXT_LENGTH)
// by typing, pasting or dropping into the view, nor by a gap command of the editor: an insertion
// or a rewrite that would make it longer is not made, and a notice says why (admits_length); the
// text stays as it was.
//
// Whatever is pasted or dropped comes in as plain text in the typing attributes, one undo step
// each, by the policy the preview shares (LXTextFromOutside): read once from what Qt hands in, the
// other program's plain text or, without one, the text of its HTML, within the text limit and the
// bound of what one grapheme cluster holds. A key or an input method's text that would make the
// cluster at the caret hold more puts in no more than the bound allows.
//
// The small text operations of the gap commands count positions in UTF-16 code units of the plain
// text (each paragraph break one character), as QTextCursor does.

#include "formats/lx_preview_font_style_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QTextEdit>
#include <functional>
#include <optional>

class LXSourceTextView : public QTextEdit, public LXLocalizationModule {
    Q_OBJECT
public:
    static constexpr qreal FLOAT_INSET = 32.0;  // points, on every side of the text

    // What typed text comes out in; made anew on every call.
    struct TypingAttributes {
        QColor foreground;
        QFont font;
        LXParagraphStyle paragraph_style;
    };

    explicit LXSourceTextView(QWidget *parent = nullptr);
    ~LXSourceTextView() override;

    // Left aligned, 2 pt line spacing, line-height multiple 1.2; the preview's typing style too.
    static LXParagraphStyle default_paragraph_style();
    // Geneva 14, a new font on every call.
    static QFont default_font();

    // The window's source view mode.
    int tag() const;
    QString accessibilityLabel() const;
    qreal float_inset() const { return FLOAT_INSET; }
    // The inset in the view's pixels, and the margins it gives the text.
    int inset_pixels() const;
    QMargins text_margins() const { return viewportMargins(); }
    TypingAttributes typingAttributes() const;

    // Applies the editor's settings to the view and to the document it shows now; safe to run
    // again (the controller runs it for each text storage it hands over). Records nothing in
    // the document's history.
    void configure();
    // Sets every paragraph of `text` in the source paragraph style and its direction, recording
    // nothing in its history; nothing when it is set so already. Cheapest before a view shows
    // the text.
    static void apply_paragraph_style(QTextDocument *text);
    // Left to right when no letter of `text` is written right to left; otherwise each paragraph
    // finds its own.
    static Qt::LayoutDirection paragraph_direction(const QTextDocument *text);
    // Whether a code unit of `text` is a strong right-to-left character (Hebrew, Arabic, …).
    static bool has_right_to_left(QStringView text);
    // Fits the text to the width its scroll view shows (the parent widget); nothing without one.
    void resize_to_content();
    // What the last resize_to_content gave: the text's width (the visible width less the inset)
    // and the view's largest size, both unbounded in height. Invalid before the first fit.
    QSizeF text_container_size() const { return text_container_size_; }
    QSizeF max_size() const { return max_size_; }

    // The caret hook: true when the caret stands at a new place, so the repeat tints are to be
    // refreshed; it then remembers that place. A caret back at the place of the last refresh asks
    // for nothing.
    bool take_caret_refresh();
    std::optional<int> last_cursor_loc() const { return last_cursor_loc_; }

    // The start of the selection, or the caret.
    int cursor_loc() const;
    // The selected text in plain form (breaks as "\n"); empty without a selection.
    QString selected_text() const;
    // Selects the run of word characters (ICU \w: letters, marks, digits, connector punctuation
    // such as the gap marker, ZWJ/ZWNJ) around the caret; an empty selection at the caret when
    // neither neighbour is one.
    void select_word_at_caret();
    static bool is_word_character(char32_t c);
    // Whether select_word_at_caret would select something: a word character right before or after
    // the caret.
    bool has_word_at_caret() const;

    // Whether a text of `length` characters (LXDocumentInterface::text_length), `added` more than
    // the text has now, may take the text's place. When it may not, the user is told, in the
    // window's words: the one rule of typing, pasting and every command that rewrites the text.
    bool admits_length(qsizetype length, qsizetype added);

    // The context menu as it is shown, for the widget tests; owned by the caller.
    QMenu *create_context_menu(const QPoint &position = {});
    // Where the plain text of the shown document can be read without a copy (its text storage);
    // without one the view reads the document itself.
    void set_plain_text_source(std::function<QString()> source) { plain_text_source_ = std::move(source); }
    // Whether "Turn selection into gap" has something to act on (its owner knows the gaps); without
    // a check the item is on.
    void set_gap_command_check(std::function<bool()> check) { gap_command_check_ = std::move(check); }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Whether `inserted` in place of the selection keeps the text within the longest a document
    // holds; when it does not, the user is told.
    bool admits(const QString &inserted);
    bool admits_added(qsizetype added);
    static QString history_action_for(const QKeyEvent *event);
    void send_along_chain(const QString &selector);
    void insert_paragraph_break();
    static QTextBlockFormat paragraph_block_format();
    static bool has_paragraph_style(const QTextDocument *text);
    void watch_document();
    void tell_layout_the_shown_height();
    // Whether `added` characters from `position` on hold right-to-left text.
    bool adds_right_to_left(int position, int added) const;

    std::optional<int> last_cursor_loc_;
    QSizeF text_container_size_;
    QSizeF max_size_;
    QMetaObject::Connection watch_connection_;
    std::function<bool()> gap_command_check_;
    std::function<QString()> plain_text_source_;
};
