#pragma once
// The editor's edit hook: the one way every change of the source text takes through the editor,
// whatever made it (typing, paste, drop, undo, redo, the gap commands, the word-class and C-test
// commands, the n-th word test). It hears QTextDocument's report of a change once, through its
// one connection, and runs each step itself, in this order (contents_change):
//  1. trim: QTextDocument reports a change after the fact and often wider than it was (a paste
//     or an undo reports whole blocks, a format change its range with removed == added); the
//     chain's own copy of the text as it was before the change trims the window to the characters
//     that differ (a format-only change trims to nothing);
//  2. classify: whether the change can alter the pairing of the gap markers, asked of the gap
//     index while it still holds the gaps from before;
//  3. index and colour: the gap index takes the change (only what lies behind it moves, or the
//     markers are re-paired from the first one it touched) through the syntax highlighter, which
//     then restyles the blocks whose runs changed; without a view, the index takes it alone;
//  4. count: the statistics follow the change, and the copy of the text takes it;
//  5. announce: recolouring of the touched range is asked for (`recolour`), and one recount for
//     the end of the turn of the event loop.
// A step added later goes into contents_change in its place; no step listens to the document
// itself, so nothing depends on the order in which Qt signals were connected.
//
// The text storage is current when the chain runs, and the document's undo history has the edit:
// the binding that makes the QTextDocument hands every change to the storage, which hands it on to
// the history (editorEditArriving) and then takes it in, from a connection made in the same
// constructor as the document, before anyone else can see it.
//
// Marking the document changed is left to its undo history: every change above except a preview
// of the n-th word test is a step of it, so a full undo returns to the unchanged state.

#include <QObject>
#include <QString>
#include <functional>

class LXSourceGapIndex;
class LXSourceSyntaxHighlighter;
class LXStatisticsCounter;

namespace platform {
class TextStorage;
}

class LXSourceEditChain : public QObject {
    Q_OBJECT
public:
    // The text from `from` to `to` (positions after the change) changed and must be recoloured;
    // `structural` when the gap pairing can have changed from `from` on.
    using Recolour = std::function<void(int from, int to, bool structural)>;

    // Follows the QTextDocument of `storage` (made if need be) from now on, with the storage's
    // current text as the text before the next change; `index` and `statistics` must hold that text.
    LXSourceEditChain(platform::TextStorage &storage, LXSourceGapIndex &index, LXStatisticsCounter &statistics,
                      Recolour recolour);
    ~LXSourceEditChain() override;

    // The highlighter that colours the text, or none; set to none before it goes.
    void set_highlighter(LXSourceSyntaxHighlighter *highlighter) { highlighter_ = highlighter; }

    // Reads the whole text afresh: the copy, the gap index and its colouring, the statistics;
    // recolouring of the whole text is asked for.
    void restart();

    // The chain's entry: QTextDocument's contentsChange.
    void contents_change(int position, int removed, int added);

private:
    // What a change replaced, trimmed to the characters that differ.
    struct Change {
        qsizetype from = 0;
        qsizetype old_end = 0;
        qsizetype new_end = 0;
        bool empty() const { return old_end == from && new_end == from; }
    };
    Change trimmed(const QString &now, int position, int removed, int added) const;
    void index_and_colour(const QString &now, int position, int removed, int added);
    void adopt_text();

    platform::TextStorage &storage_;
    LXSourceGapIndex &index_;
    LXStatisticsCounter &statistics_;
    Recolour recolour_;
    LXSourceSyntaxHighlighter *highlighter_ = nullptr;
    QMetaObject::Connection connection_;
    // The plain text as the last reported change left it: what a change replaced is read here.
    QString shadow_;
};
