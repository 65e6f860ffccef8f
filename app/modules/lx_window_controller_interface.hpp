#pragma once
// The controller of one document window, as the objects of the window need it.

class LXDocumentInterface;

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
