#pragma once
// The document of one exercise, as the generator, the gapping tools, the settings and the views
// see it. The real document implements it; tests and tools fake it. It knows no window.

#include <QString>

class LXSourceTextConfig;
class LXTextProcessingConfig;

namespace platform {
class UndoManager;
}

class LXDocumentInterface {
public:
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
