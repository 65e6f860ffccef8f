#pragma once
// What the objects of a document window need of the document, of the window controller and of
// the application delegate. The real document and window classes implement these; tests fake them.

#include <QString>

class LXTextProcessingConfig;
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
    virtual LXWindowControllerInterface *current_window_controller() const = 0;

    // The delegate of the running application; null before one is installed.
    static LXAppDelegateInterface *shared();
    static void set_shared(LXAppDelegateInterface *delegate);
};
