#pragma once
// The controller of one document window, as the objects of the window need it: the views below
// the window (sidebar, mode switch, inspectors) reach it through this interface and never name
// the window's own class.

#include <optional>

class LXDocumentInterface;
class LXSourceTextviewController;

// What the window's document view shows. The values are the tags of the sidebar's mode switch
// segments and of the two views.
enum class LXViewMode { Source = 1, Preview = 2 };

constexpr int view_mode_tag(LXViewMode mode)
{
    return static_cast<int>(mode);
}

// The mode of a segment or view tag; none for any other number.
constexpr std::optional<LXViewMode> view_mode_of_tag(int tag)
{
    if (tag == view_mode_tag(LXViewMode::Source))
        return LXViewMode::Source;
    if (tag == view_mode_tag(LXViewMode::Preview))
        return LXViewMode::Preview;
    return std::nullopt;
}

class LXWindowControllerInterface {
public:
    virtual ~LXWindowControllerInterface() = default;
    // The window's document; null once it has closed.
    virtual LXDocumentInterface *document() const = 0;
    virtual LXViewMode current_view_mode() = 0;
    // Regenerates the exercise from the document into the window's preview, shown or not; never
    // switches the mode.
    virtual void regenerate_preview() = 0;
    // Switches the window to `mode`, as the user's switch does; a window without modes ignores it.
    virtual void change_view_mode(LXViewMode mode) { (void)mode; }
    // The window's source editor, for the commands that edit the source text; null when it has none.
    virtual LXSourceTextviewController *src_text_controller() const { return nullptr; }
    // Ends what the window shows of the text only for a moment (a test of the n-th word not yet
    // applied), putting the teacher's own text back, without a step of the undo history. Whatever
    // takes the text out of the window (the preview, saving, printing, the exports, closing) runs it
    // first; a window without such a moment ignores it.
    virtual void end_pending_text_preview() {}
};
