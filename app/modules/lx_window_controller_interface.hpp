#pragma once
// The controller of one document window, as the objects of the window need it: the views below
// the window (sidebar, mode switch, inspectors) reach it through this interface and never name
// the window's own class.

class LXDocumentInterface;
class LXSourceTextviewController;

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
    // Switches the window to the mode of `tag` (SOURCE_VIEW_TAG or PREVIEW_VIEW_TAG); a window
    // without modes ignores it.
    virtual void change_view_mode(int tag) { (void)tag; }
    // The window's source editor, for the commands that edit the source text; null when it has none.
    virtual LXSourceTextviewController *src_text_controller() const { return nullptr; }
};
