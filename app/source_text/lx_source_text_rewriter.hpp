#pragma once
// Puts a rewritten text into the editor's document: the gap commands, the word-class and C-test
// commands and the n-th word test compute a whole new text, and this hands it to the document as
// one edit of the parts that differ. A command's edit is one undoable step (replace_source_string:
// one QTextCursor edit block, paragraph by paragraph); a preview of the n-th word test is none.
// Neither sets the text wholesale nor edits it behind the history's back; the edit reaches the
// editor's edit chain like any other.

#include <QString>

class LXKestroConnectorsModule;

namespace platform {
class TextStorage;
}

class LXSourceTextRewriter {
public:
    // The document is the one `owner` belongs to.
    explicit LXSourceTextRewriter(const LXKestroConnectorsModule &owner) : owner_(owner) {}

    void set_text_storage(platform::TextStorage *storage) { storage_ = storage; }
    // The text it rewrites (each paragraph break one "\n"); empty without a text storage.
    QString string() const;

    // Makes `text` the document's text as one undoable edit; false when there is no document or
    // nothing changes.
    bool replace_text(const QString &text);
    // Makes `text` the document's text without a step of its history (a preview); false without a
    // document.
    bool preview_text(const QString &text);

private:
    const LXKestroConnectorsModule &owner_;
    platform::TextStorage *storage_ = nullptr;
};
