#pragma once
// Joins a text storage to an undo manager, so that the text's edits are steps of the same history
// as everything else of the document.
//
// Typing: QTextDocument announces each new entry of its own history (undoCommandAdded) before it
// reports the edit. Each entry becomes one step of the undo manager. QTextDocument merges further
// typing into its last entry; the step takes that typing back too. The storage hands on each edit
// before it takes it in, and the step keeps, from the text before the entry, the part that the
// edits of its run have reached so far: a keystroke costs what it changes, not the whole text.
//
// Whole-text replacements (a rewrite of the text tools) are one step each, which takes the part of
// the text that differs before the text changes; a preview replaces the text with none; loading a
// text records nothing.
//
// Each step holds the excerpt of the text it puts back: the replaced characters with the very line
// ends of their breaks, so an undone deletion of a CRLF brings back that CRLF, not the line end of
// its neighbour, and undoing every step gives back the text byte for byte. The steps do not depend
// on the QTextDocument's history, which loading a text resets. The editor must therefore route its
// Undo and Redo to the undo manager, never to QTextDocument::undo.
//
// The steps refer to this bridge and its storage: the undo manager must go first, or the bridge
// removes its steps from the manager when it goes.

#include "platform/foundation/text_storage.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QObject>
#include <QPointer>
#include <memory>

class LXTextUndoBridge : public QObject {
    Q_OBJECT
public:
    LXTextUndoBridge(platform::TextStorage &storage, platform::UndoManager &manager, QObject *parent = nullptr);
    ~LXTextUndoBridge() override;

    platform::TextStorage &text_storage() const { return storage_; }

    // Loads a text, in its exact form, with no step; the QTextDocument's own history starts afresh.
    void load(const QString &text);
    // Replaces the whole text (in the plain form, each break one "\n") with no step.
    void apply_unrecorded(const QString &text);
    // Replaces the whole text (in the plain form) as one step; only the part that differs changes,
    // the rest keeps its line ends.
    void replace_text(const QString &text);
    // Ends the typing run: the next typing starts a QTextDocument entry, and a step, of its own.
    void end_typing_run();

private:
    struct TextRecord;
    void text_edit_started();
    void text_edit_arriving(int position, int removed, int added);
    // The step that brings the text back from `text` to the text now.
    std::shared_ptr<TextRecord> record_of_replacement(const QString &text) const;
    void register_record(const std::shared_ptr<TextRecord> &record);
    void perform(const TextRecord &record);
    void finish_pending_record();
    void apply(qsizetype from, qsizetype to, const platform::TextStorage::Excerpt &excerpt);
    void history_step_registered();

    platform::TextStorage &storage_;
    QPointer<platform::UndoManager> manager_;
    // The step of the current typing run, whose QTextDocument entry may still grow.
    std::shared_ptr<TextRecord> pending_;
    bool applying_ = false;
    bool registering_ = false;
};
