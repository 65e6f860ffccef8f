#pragma once
// The gap commands of the source editor, on the view they are given: a gap made of the selection
// (or the word at the caret), the gap at the caret removed, every gap removed. Each computes the
// new text and hands it to the rewriter as one undoable edit; the gaps it looks at are the
// index's, which the edit chain keeps in step with every edit.
//
// The commands count positions in UTF-16 code units of the plain text, as QTextCursor does.

#include "source_text/lx_source_gap_index.hpp"

#include <QString>

class LXSourceTextRewriter;
class LXWordEdges;
class LXSourceTextView;

class LXSourceGapCommands {
public:
    LXSourceGapCommands(const LXSourceGapIndex &index, LXSourceTextRewriter &rewriter)
        : index_(index), rewriter_(rewriter)
    {
    }

    // Whether the character at the selection's start (the one after a bare caret) lies in a gap.
    bool selected_gap(const LXSourceTextView &view) const;
    // The selected text with every whole gap in it unwrapped; a partly covered gap keeps its marker.
    static QString selected_gap_text(const LXSourceTextView &view);
    // Selects the word at the caret: the run of word characters there (LXSourceTextView), widened
    // to the word it is part of when it lies outside a gap ("U" to "U.S.", "don" to "don't").
    void select_word_at_caret(LXSourceTextView &view) const;
    // Turns the selection into a gap, white space and the sentence's punctuation at its ends left
    // outside, the word's own marks taken in ("Mr" takes its full stop where it is an
    // abbreviation's, "5,5" its percent sign); a selection of white space alone stays as it is.
    // The caret goes behind the new gap. A stretch whose gap would read as something else (a
    // word with the markup's own signs, LXGap::reads_back_as) is no gap: a notice says so and the
    // text stays as it was.
    void gap_selection(LXSourceTextView &view);
    // Removes the gap at the selection's start, leaving its first answer, which is then selected.
    // What a removed gap leaves keeps it apart from the words beside it
    // (LXStringProcessor::removed_gap).
    void ungap_selection(LXSourceTextView &view);
    // Removes every gap of the text, each leaving its first answer as ungap_selection does (a lone
    // marker stays); the caret goes to the end.
    void remove_all_gaps(LXSourceTextView &view);

private:
    // A stretch with its gap, where the gap ends in it, the gap's answer and whether the gap
    // reads back as it.
    struct Wrapped {
        QString text;
        qsizetype behind = 0;
        QString answer;
        bool reads_back = true;
    };
    static Wrapped gap_around(const LXWordEdges &edges, qsizetype start, qsizetype end);
    void select_range(LXSourceTextView &view, qsizetype start, qsizetype end) const;

    const LXSourceGapIndex &index_;
    LXSourceTextRewriter &rewriter_;
};
