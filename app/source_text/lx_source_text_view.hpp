#pragma once
// The source text view: a plain-text editor on the document's own QTextDocument (the text
// storage's), so every edit is an edit of the document's text.
//
// Undo and Redo belong to the document's one history, never to QTextDocument's own: the view
// leaves their keys to the window's menu and, where no menu takes them, sends "undo:" and
// "redo:" along its responder chain itself; its context menu's Undo and Redo do the same. The
// context menu also starts with "Turn selection into gap" (the action add_gap); its key, Ctrl+G,
// belongs to the Edit menu's item alone, so the context menu item shows none.
//
// The small text operations of the gap commands count positions in UTF-16 code units of the plain
// text (each paragraph break one character), as QTextCursor does.

#include <QTextEdit>

class LXSourceTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit LXSourceTextView(QWidget *parent = nullptr);

    // The start of the selection, or the caret.
    int cursor_loc() const;
    // The selected text in plain form (breaks as "\n"); empty without a selection.
    QString selected_text() const;
    // Selects the run of word characters (ICU \w: letters, marks, digits, connector punctuation
    // such as the gap marker, ZWJ/ZWNJ) around the caret; an empty selection at the caret when
    // neither neighbour is one.
    void select_word_at_caret();
    static bool is_word_character(char32_t c);

    // The context menu as it is shown, for the widget tests; owned by the caller.
    QMenu *create_context_menu(const QPoint &position);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    static QString history_action_for(const QKeyEvent *event);
    void send_along_chain(const QString &selector);
};
