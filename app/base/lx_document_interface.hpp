#pragma once
// The document of one exercise, as the generator, the gapping tools, the settings and the views
// see it. The real document implements it; tests and tools fake it. It knows no window.

#include <QString>
#include <QStringView>

class LXSourceTextConfig;
class LXTextProcessingConfig;

namespace platform {
class UndoManager;
}

class LXDocumentInterface {
public:
    // The longest source text a document holds, as text_length counts: some 200 pages, where a
    // teacher's text is a few. Up to it the editor opens the text, goes to its end, takes a
    // keystroke and saves within about a second even when it is one paragraph without a line
    // break (Qt lays a paragraph out whole, at every change); beyond it that grows faster than
    // the text. A package whose text is longer is refused when opened and is never written; the
    // editor lets no typing, pasting or dropping make the text longer.
    static constexpr qsizetype MAX_TEXT_LENGTH = qsizetype(1) << 19;
    // The length of a text in the editor's terms: UTF-16 code units (a character beyond the Basic
    // Multilingual Plane counts twice), each line end one, "\r\n" too.
    static qsizetype text_length(QStringView text) { return text.size() - text.count(u"\r\n"); }

    virtual ~LXDocumentInterface() = default;
    // The plain source text: UTF-16, paragraphs separated by "\n".
    virtual QString source_string() const = 0;
    virtual LXTextProcessingConfig *text_processing_config() = 0;
    virtual LXSourceTextConfig *source_text_config() = 0;
    virtual platform::UndoManager *undoManager() = 0;
    // Replaces the whole source text with no undo step and no change mark: a live preview, which
    // its owner either puts back or submits through replace_source_string.
    virtual void set_source_string(const QString &text) = 0;
    // Replaces the whole source text as one undoable edit that marks the document changed: undo
    // puts back the text from before, redo the new text.
    virtual void replace_source_string(const QString &text) = 0;
};
