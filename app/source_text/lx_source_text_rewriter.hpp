#pragma once
// Puts a rewritten text into the editor's document: the gap commands, the word-class and C-test
// commands and the n-th word test compute a whole new text, and this hands it to the document as
// one edit of the parts that differ. A command's edit is one undoable step (replace_source_string:
// one QTextCursor edit block, paragraph by paragraph); a preview of the n-th word test is none.
// Neither sets the text wholesale nor edits it behind the history's back; the edit reaches the
// editor's edit chain like any other.
// A text longer than a document holds (LXDocumentInterface::MAX_TEXT_LENGTH) is never put in:
// it could not be saved. The rewriter asks its admission first, which tells the user why.

#include <QString>
#include <functional>

class LXKestroConnectorsModule;

namespace platform {
class TextStorage;
}

class LXSourceTextRewriter {
public:
    // The document is the one `owner` belongs to.
    explicit LXSourceTextRewriter(const LXKestroConnectorsModule &owner) : owner_(owner) {}

    // Whether a text of `length` characters (LXDocumentInterface::text_length), `added` more than
    // the text has now, may take its place; the editor's view answers and tells the user when
    // not. Without one, a text longer than a document holds is refused without a word.
    using Admission = std::function<bool(qsizetype length, qsizetype added)>;
    void set_admission(Admission admission) { admission_ = std::move(admission); }
    // Whether `text` may take the place of the text now, as the admission answers.
    bool admits(const QString &text) const;

    void set_text_storage(platform::TextStorage *storage) { storage_ = storage; }
    // The text it rewrites (each paragraph break one "\n"); empty without a text storage.
    QString string() const;

    // Makes `text` the document's text as one undoable edit; false when there is no document,
    // nothing changes or the text is not admitted.
    bool replace_text(const QString &text);
    // Makes `text` the document's text without a step of its history (a preview); false without a
    // document or when the text is not admitted.
    bool preview_text(const QString &text);

private:
    const LXKestroConnectorsModule &owner_;
    Admission admission_;
    platform::TextStorage *storage_ = nullptr;
};
