#pragma once
// The window of one document. Its class operations place a new window by the number of open
// documents: each further document's window stands one step (22) further right and lower at the
// top, its bottom edge on the bottom of the screen's available area, 960 wide.
//
// Screen coordinates: Qt's y grows downward from the top of the screen. "The bottom edge stays
// at the bottom of the screen while the top comes down one step per document" becomes: the
// content's top lies n steps below the top of the available area (the first window leaves one
// step for its title bar) and its bottom on the bottom of the available area (the area without
// panels, so no panel covers the window).
//
// The cascade is clamped to the available area: a window is never narrower than 640 or lower
// than 480 (the minimum size), never starts left of or above the area, and never reaches past
// its right edge while the area is wide enough. When a further step would break one of these,
// the cascade starts again at the first place. A count of 0 (no document counted yet) places the
// window like the first.
//
// Closing the window closes its document, after the user agreed to save or discard its changes.

#include "mosansview/view/lx_mosa_nsview_of.hpp"
#include "window/lx_edit_menu_actions.hpp"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

class LXKestroWindowController;
class QWidget;

class LXEditorWindow : public QMainWindow, public LXMosaNSViewOf<LXEditorWindow> {
    Q_OBJECT
public:
    static constexpr int CONTENT_WIDTH = 960;
    static constexpr int CASCADE_STEP = 22;
    static constexpr int MIN_WIDTH = 640;
    static constexpr int MIN_HEIGHT = 480;

    // A new window (owned by the caller), not yet shown: its content rectangle by the cascade,
    // its minimum size, an empty content view and, when the application has a main menu, a
    // menu bar of its own made from it.
    static LXEditorWindow *create_window();

    // The unclamped cascade of the n-th document: x = (n - 1) * step, y = 0, 960 wide, the
    // height of the available area less n steps. (content_width and content_height stand for
    // the plain width and height, names QWidget uses already.)
    static int x_origin();
    static int y_origin() { return 0; }
    static int content_width() { return CONTENT_WIDTH; }
    static int content_height();
    static int cascade_by() { return CASCADE_STEP; }
    // The application's number of open documents; 0 without an application delegate.
    static int doc_count();
    // The available area of the primary screen (an 800 x 600 area when there is no screen).
    static QRect available_geometry();
    // The content rectangle of the window of the `doc_count`-th document in `available`, clamped.
    static QRect content_rect_for(int doc_count, const QRect &available);

    explicit LXEditorWindow(QWidget *parent = nullptr);
    ~LXEditorWindow() override;

    // The Edit menu's items of this window's menu bar, picked when the bar was made; all null
    // without a menu bar.
    const LXEditMenuActions &edit_menu_actions() const { return edit_menu_actions_; }

    // The content view: an empty widget that the window controller gives its registry.
    QWidget *content_view() const;

    void set_window_controller(LXKestroWindowController *controller);
    LXKestroWindowController *window_controller() const;

    // Closes the window because its document closes: asks nothing.
    void close_for_document();
    // True while closeEvent runs (the window must not be deleted under it).
    bool is_closing() const { return in_close_event_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Tab order: the sidebar's fields from top to bottom, then the view the scroll view shows,
    // then round again. The document view is moved behind the last field before each step: views
    // that enter the window later (the preview, the pane a mode switch shows) would otherwise
    // stand in the order in which they arrived.
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<LXKestroWindowController> window_controller_;
    LXEditMenuActions edit_menu_actions_;
    bool in_close_event_ = false;
    bool closing_for_document_ = false;
};
