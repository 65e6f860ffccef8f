#pragma once
// The controller of one document window. It builds the window in code once, on its first
// showWindow: the window's exercise generator, the sidebar at the left (280 wide), one scroll view
// at the right that shows either the source text view or the preview, and the two view
// controllers. The source text view shows the document's own text storage, so every edit changes
// the document's text and joins the document's one undo history.
//
// View modes. regenerate_preview only fills the preview, shown or not; set_view_mode installs
// the view of a mode. The pending mode (change_to_view_mode) is unset until the first
// change_view_mode, holds the target's tag while a switch runs and 0 after every switch. It
// decides whether set_view_mode(Preview) installs the preview: before the window's first switch
// it does not (the window stays in the source); after it, it does from the source mode; while a
// switch to the source runs (the sidebar's pane swap can ask for the preview) it does not. A
// direct show_source_view from the preview mode counts as such a switch. An installed preview is
// left as it is, so a refresh keeps its scroll position.
//
// The preview is regenerated only when what it was made from changed: the document's text or its
// exercise settings (the preview updater's revision). A switch back to an unchanged document shows
// the preview as it was built, its random choices (word bank order, multiple-choice order) kept.
//
// Each window has its own menu bar. set_views_key_equivalents acts on this window's Edit menu
// only: the one Ctrl+R belongs to the item that leads to the other mode, "Turn selection into
// gap" is off in the preview, and "Undo" and "Redo" follow this window's document's history.
// Without a menu bar (headless) the menu steps are skipped.
//
// Ownership: the document owns the controller (its window controllers); the controller owns its
// window, the text processor and both view controllers. The sidebar and the scroll view belong to
// the window's view tree and are found through the registry ("sidebar_view", "scroll_view").

#include "base/lx_document_interface.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_view_container_module.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/action_table.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class LXEditorWindow;
class LXKestroDocument;
class LXPreviewTextviewController;
class LXPreviewUpdater;
class LXScrollView;
class LXSidebarView;
class LXSourceTextConfig;
class LXSourceTextviewController;
class LXTextProcessingConfig;
class QAction;
class QMenu;
class QTextDocument;

namespace platform {
class Document;
}

class LXKestroWindowController : public QObject,
                                 public LXViewContainerModule,
                                 public LXLocalizationModule,
                                 public LXWindowControllerInterface,
                                 public platform::DocumentWindowController,
                                 public platform::ActionResponder,
                                 public LXExportResponder::PreviewProvider {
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

    // LXWindowControllerInterface
    LXDocumentInterface *document() const override;
    LXViewMode current_view_mode() override;
    void regenerate_preview() override;

    LXKestroDocument *kestro_document() const;
    platform::Document *platform_document() const;

    // The window, made on first use; the same one from then on.
    LXEditorWindow *window();
    bool is_configured() const { return configured_; }
    // Builds the window's contents; run once, by the first showWindow.
    bool configure();

    LXTextProcessor *text_processor() const { return text_processor_.get(); }
    LXSourceTextviewController *src_text_controller() const override { return src_text_controller_.get(); }
    LXPreviewTextviewController *preview_text_controller() const { return preview_text_controller_.get(); }
    void set_preview_text_controller(std::unique_ptr<LXPreviewTextviewController> controller);
    LXScrollView *scroll_view() const;
    LXSidebarView *sidebar_view() const;

    void set_current_view_mode(LXViewMode mode) { current_view_mode_ = mode; }
    std::optional<int> change_to_view_mode() const { return change_to_view_mode_; }
    void set_change_to_view_mode(std::optional<int> value) { change_to_view_mode_ = value; }

    // Edit menu actions, forwarded to the source text controller. remove_all_gaps also rebuilds
    // the preview when it is shown.
    void add_gap();
    void remove_all_gaps();

    LXSourceTextConfig *source_text_config() const;
    LXTextProcessingConfig *text_processing_config() const;

    // Records this controller as the application's current one.
    void did_become_key_window();

    // Registers the view in this controller's registry and in the window's content view's.
    void add_contained_subview(QWidget *view, const QString &name);
    void add_subview(QWidget *view, const QString &name);

    void init_views();
    void configure_views();
    void place_views();
    void constrain_views();

    // View modes.
    void change_view_mode(LXViewMode mode) override;
    // Installs the view of `mode` without regenerating the preview (see View modes above).
    void set_view_mode(LXViewMode mode);
    void show_source_view();
    void show_source_from_menu();
    void show_preview_from_menu();
    void set_views_key_equivalents();
    // LXExportResponder::PreviewProvider: printing and the exports take the preview, regenerated
    // (without a change of the view mode) only when the text or the settings changed.
    QTextDocument *current_preview() override;
    bool preview_holds_changes() override;
    // Rebuilds the preview when this window shows it; nothing in the source mode. For commands that
    // change the text while the preview is shown (Remove all gaps, the Debug inserts).
    void refresh_preview_if_shown();

    // Gives the keyboard focus to the view the scroll view shows (the editor or the preview).
    void focus_document_view();

    // Tells the user, once for each read of the package (opening, Revert to Saved), which settings
    // held a value that could not be used and what they use now: one notice over the window and
    // one diagnostic line. Runs on the first showing and after every read while the window shows.
    void report_setting_notes();

    // This window's Edit menu; null without a menu bar. Its items are the window's
    // edit_menu_actions().
    QMenu *edit_menu() const;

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
    // What a preview is made from: the text and the settings revision of that moment.
    struct PreviewSource {
        QString text;
        quint64 settings_revision = 0;
        bool operator==(const PreviewSource &) const = default;
    };
    // The document's now; none before the window is configured.
    std::optional<PreviewSource> current_preview_source() const;
    // Whether the preview shows what this window built from the document as it is now.
    bool preview_is_current() const;
    void install_preview();
    void fill_preview(const LXTextProcessor::Exercise &sections);
    void hand_over_text();
    void bind_undo_menu_items();
    void apply_undo_states(bool can_undo, bool can_redo);
    void release_window();

    QPointer<platform::Document> document_;
    QPointer<LXEditorWindow> window_;
    std::unique_ptr<LXTextProcessor> text_processor_;
    std::unique_ptr<LXSourceTextviewController> src_text_controller_;
    std::unique_ptr<LXPreviewTextviewController> preview_text_controller_;
    std::unique_ptr<LXPreviewUpdater> preview_updater_;
    // What the preview shows was made from, and the preview's document it was written into; none
    // while it shows nothing of the document. Text put into the preview by anyone else shows in
    // another document.
    std::optional<PreviewSource> preview_source_;
    QPointer<QTextDocument> preview_document_;
    std::optional<LXViewMode> current_view_mode_;
    std::optional<int> change_to_view_mode_;
    bool configured_ = false;
    QMetaObject::Connection undo_connection_;
    QMetaObject::Connection notes_connection_;
};
