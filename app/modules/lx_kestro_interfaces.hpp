#pragma once
// What the objects of a document window need of the document, of the window controller and of
// the application delegate. The real document and window classes implement these; tests fake them.

#include <QString>

class QObject;
class LXTextProcessingConfig;
class LXWindowControllerInterface;
class LXSourceTextConfig;

namespace platform {
class UndoManager;
}

// The document of one exercise, as the generator, the gapping tools and the settings see it.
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
    // The controller of this document's window; null while it has none (before the window is
    // made, or headless). Objects that belong to the document reach their own window through it.
    virtual LXWindowControllerInterface *own_window_controller() const { return nullptr; }
};

// The controller of one document window.
class LXWindowControllerInterface {
public:
    static constexpr int SOURCE_VIEW_TAG = 1;
    static constexpr int PREVIEW_VIEW_TAG = 2;

    virtual ~LXWindowControllerInterface() = default;
    // The window's document; null once it has closed.
    virtual LXDocumentInterface *document() const = 0;
    virtual int current_view_mode() = 0;
    // Regenerates the exercise from the document and shows it in the window's preview.
    virtual void show_preview() = 0;
};

// The application delegate's record of the current window controller: the one made last or whose
// window became key last. Application-wide commands use it; objects that belong to a window use
// their own window instead.
class LXAppDelegateInterface {
public:
    virtual ~LXAppDelegateInterface() = default;
    // Null before the first window and after the recorded controller's document closed.
    virtual LXWindowControllerInterface *current_window_controller() const = 0;
    // Records the controller of the window made or made key last (held weakly).
    virtual void set_current_window_controller(LXWindowControllerInterface *controller) { (void)controller; }
    // The number of open documents, the one whose window is being made included; 0 before launch.
    virtual int number_of_open_documents() const { return 0; }

    // The delegate of the running application; null before one is installed.
    static LXAppDelegateInterface *shared();
    static void set_shared(LXAppDelegateInterface *delegate);
};
