#pragma once
// The controller of one document window. It builds the window in code once, on its first
// showWindow: the window's exercise generator, the sidebar at the left (280 wide), one scroll view
// at the right that shows either the source text view or the preview, and the two view
// controllers. The source text view shows the document's own text storage, so every edit changes
// the document's text and joins the document's one undo history.
//
// Its parts, each in a file of its own:
//  - this header's class, in two files: lx_kestro_window_controller.cpp makes, shows, closes and
//    releases the window, follows the document and builds the views; ..._modes.cpp switches the
//    view mode, refreshes the preview and answers the Edit menu's commands;
//  - LXViewModeState: the mode shown and the pending mode of a switch, with their rules;
//  - LXWindowPreview: the preview's controller, what it was built from, its updater, and what
//    printing and the exports take of it;
//  - LXEditMenuUpdater: this window's Edit menu items, in step with the mode, the undo history,
//    the editor's caret and selection, the focus and the clipboard.
//
// Changes made in the preview. What the teacher types or formats in the preview lives there only,
// until the next refresh: the document neither keeps nor saves it. While the preview holds such
// changes the window is marked changed and its title says what is unsaved (the preview's changes,
// or the document's and the preview's); a save says once that they are not part of the document;
// closing it (and quitting) asks before they are lost, in the question whether to save when the
// document has changes too; and the Word export, which is made from the exercise, says before it
// writes that they will not be in the file.
//
// The teacher's own text. A test of the n-th word previewed in the editor and not applied is the
// document's text only for the moment: nothing takes it out of the window. Before the preview is
// installed, the document is written, printed or exported, and before the window closes,
// end_pending_text_preview cancels it, as the test's Cancel does but without a step of the undo
// history.
//
// View modes. regenerate_preview only fills the preview, shown or not; set_view_mode installs
// the view of a mode. The pending mode (change_to_view_mode, see LXViewModeState) decides whether
// set_view_mode(Preview) installs the preview. A direct show_source_view from the preview mode
// counts as a switch to the source. An installed preview is left as it is, so a refresh keeps its
// scroll position. The preview is regenerated only when what it was made from changed (see
// LXWindowPreview).
//
// Each window has its own menu bar. set_views_key_equivalents acts on this window's Edit menu
// only (see LXEditMenuUpdater). Without a menu bar (headless) the menu steps are skipped.
//
// Ownership: the document owns the controller (its window controllers); the controller owns its
// window, the text processor and both view controllers (the preview's through its
// LXWindowPreview). The sidebar and the scroll view belong to the window's view tree and are found
// through the registry ("sidebar_view", "scroll_view").

#include "base/lx_document_interface.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_view_container_module.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/action_table.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "text_processor/lx_text_processor.hpp"
#include "window/lx_edit_menu_updater.hpp"
#include "window/lx_view_mode_state.hpp"
#include "window/lx_window_preview.hpp"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class LXEditorWindow;
class LXKestroDocument;
class LXPreviewTextviewController;
class LXScrollView;
class LXSidebarView;
class LXSourceTextConfig;
class LXSourceTextviewController;
class LXTextProcessingConfig;
class QMenu;

namespace platform {
class Document;
}

class LXKestroWindowController : public QObject,
                                 public LXViewContainerModule,
                                 public LXLocalizationModule,
                                 public LXWindowControllerInterface,
                                 public platform::DocumentWindowController,
                                 public platform::ActionResponder {
    Q_OBJECT
public:
    // A new controller whose window is made (empty, not yet shown). Called once per document.
    static std::unique_ptr<LXKestroWindowController> create_window_controller();

    LXKestroWindowController();
    ~LXKestroWindowController() override;

    // platform::DocumentWindowController
    void setDocument(platform::Document *document) override;
    // The first call builds the window, hands it the document's text and puts the caret in the
    // editor; every call shows the window and makes it active.
    void showWindow() override;
    // Hides the window and lets go of the document; the document releases the controller next.
    void close() override;
    // Asks, when the preview holds changes made in it, whether to close and lose them.
    bool shouldCloseWindow() override;
    // When the preview holds changes made in it: that they are lost whether the document is saved
    // or not.
    QString changesLostWithWindow() override;

    // LXWindowControllerInterface
    LXDocumentInterface *document() const override;
    LXViewMode current_view_mode() override;
    void regenerate_preview() override;
    // Cancels a running n-th word test preview of the editor. Installing the preview, the
    // document's write (Save, Save As, the save on close), printing, the exports (through
    // LXWindowPreview) and closing the window run it first.
    void end_pending_text_preview() override;

    // ---- the document and the window (lx_kestro_window_controller.cpp) ----

    LXKestroDocument *kestro_document() const;
    platform::Document *platform_document() const;
    LXSourceTextConfig *source_text_config() const;
    LXTextProcessingConfig *text_processing_config() const;

    // The window, made on first use; the same one from then on.
    LXEditorWindow *window();
    bool is_configured() const { return configured_; }
    // Builds the window's contents; run once, by the first showWindow.
    bool configure();

    LXTextProcessor *text_processor() const { return text_processor_.get(); }
    LXSourceTextviewController *src_text_controller() const override { return src_text_controller_.get(); }
    LXPreviewTextviewController *preview_text_controller() const { return preview_.controller(); }
    void set_preview_text_controller(std::unique_ptr<LXPreviewTextviewController> controller);
    LXScrollView *scroll_view() const;
    LXSidebarView *sidebar_view() const;

    // Registers the view in this controller's registry and in the window's content view's.
    void add_contained_subview(QWidget *view, const QString &name);
    void add_subview(QWidget *view, const QString &name);

    void init_views();
    void configure_views();
    void place_views();
    void constrain_views();

    // Records this controller as the application's current one.
    void did_become_key_window();

    // Gives the keyboard focus to the view the scroll view shows (the editor or the preview).
    void focus_document_view();

    // Tells the user, once for each read of the package (opening, Revert to Saved), which settings
    // held a value that could not be used and what they use now: one notice over the window and
    // one diagnostic line. Runs on the first showing and after every read while the window shows.
    void report_setting_notes();

    // ---- view modes, the preview and the Edit menu (lx_kestro_window_controller_modes.cpp) ----

    void set_current_view_mode(LXViewMode mode) { view_modes_.set_current(mode); }
    std::optional<int> change_to_view_mode() const { return view_modes_.pending(); }
    void set_change_to_view_mode(std::optional<int> value) { view_modes_.set_pending(value); }

    void change_view_mode(LXViewMode mode) override;
    // Installs the view of `mode` without regenerating the preview (see View modes above).
    void set_view_mode(LXViewMode mode);
    void show_source_view();
    void show_source_from_menu();
    void show_preview_from_menu();
    void set_views_key_equivalents();
    // Rebuilds the preview when this window shows it; nothing in the source mode. For commands that
    // change the text while the preview is shown (Remove all gaps, the Debug inserts).
    void refresh_preview_if_shown();

    // This window's Edit menu; null without a menu bar. Its items are the window's
    // edit_menu_actions().
    QMenu *edit_menu() const { return edit_menu_.menu(); }

    // Edit menu actions, forwarded to the source text controller. remove_all_gaps also rebuilds
    // the preview when it is shown.
    void add_gap();
    void remove_all_gaps();

    // Actions along the responder chain: "add_gap", "remove_all_gaps", "show_source_from_menu",
    // "show_preview_from_menu", "debug_views".
    static const platform::ActionTable<LXKestroWindowController> &commands();
    bool performAction(const QString &selector, QObject *sender) override;
    bool answersAction(const QString &selector) const override;

protected:
    QString container_name() override;
    QWidget *container_widget() const override { return nullptr; }
    QObject *factory_object() const override { return const_cast<LXKestroWindowController *>(this); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void install_preview();
    void hand_over_text();
    void release_window();
    // Marks the window changed while the document is, or while the preview holds changes made in
    // it, which the document does not keep; the title names what is unsaved then.
    void show_changed_state();
    // After a save: tells, once for the changes the preview holds, that the save did not keep them.
    void document_saved();

    QPointer<platform::Document> document_;
    QPointer<LXEditorWindow> window_;
    LXEditMenuUpdater edit_menu_;
    std::unique_ptr<LXTextProcessor> text_processor_;
    std::unique_ptr<LXSourceTextviewController> src_text_controller_;
    LXWindowPreview preview_{*this};
    LXViewModeState view_modes_;
    bool configured_ = false;
    // The changes the preview holds were told of after a save; a new exercise in the preview
    // starts afresh.
    bool unsaved_preview_told_ = false;
    QMetaObject::Connection notes_connection_;
    QMetaObject::Connection write_connection_;
    QMetaObject::Connection edited_connection_;
    QMetaObject::Connection saved_connection_;
};
