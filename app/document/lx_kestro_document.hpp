#pragma once
// The document of one exercise: its source text, its two settings models, its one undo history
// and its window.
//
// The document keeps the same text storage and the same two model objects for its whole life.
// Opening and Revert to Saved load the package's values and text into them in one step, so the
// editor that shares the text storage and the controls bound to the settings stay on the
// document's own objects. The text storage builds its QTextDocument only when the editor asks for
// it; a headless document (opened, gapped, saved) never has one.
//
// One undo history: both models and every setting register their steps with the document's
// LXDocumentUndoManager, and so does the text. Each new entry of the QTextDocument's own history
// (typing, an edit of the editor; announced by undoCommandAdded) becomes one step; typing that
// QTextDocument merges into that entry is taken back with it. The steps carry their own record of
// the text they restore (the replaced part only), so they do not depend on the QTextDocument's
// history, which a whole-text replacement resets.

#include "document/lx_document_file_wrapper_module.hpp"
#include "document/lx_document_undo_manager.hpp"
#include "modules/lx_kestro_interfaces.hpp"
#include "mosansview/module/lx_debug_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/text_storage.hpp"

#include <functional>
#include <memory>
#include <vector>

class LXSourceTextConfig;
class LXTextProcessingConfig;

class LXKestroDocument : public platform::Document,
                         public LXDocumentInterface,
                         public LXLocalizationModule,
                         public LXDocumentFileWrapperModule,
                         public LXDebugModule {
    Q_OBJECT
public:
    // What the application shell lends the document to make its window: the window controller,
    // and the record of the current window controller, which must name the new controller before
    // its window shows for the first time. Headless, neither is set and no window is made.
    struct WindowHooks {
        std::function<std::unique_ptr<platform::DocumentWindowController>()> create_window_controller;
        std::function<void(platform::DocumentWindowController *)> make_current;
    };
    static void set_window_hooks(WindowHooks hooks);

    // A key-value observer registered on the document, with the key path it registered for.
    struct Observer {
        const void *observer;
        QString key_path;
    };

    explicit LXKestroDocument(QObject *parent = nullptr);
    ~LXKestroDocument() override;

    // LXDocumentInterface
    QString source_string() const override;
    LXTextProcessingConfig *text_processing_config() override;
    LXSourceTextConfig *source_text_config() override;
    platform::UndoManager *undoManager() override;
    LXDocumentUndoManager *document_undo_manager();

    LXWindowControllerInterface *own_window_controller() const override;
    void set_source_string(const QString &text) override;
    void replace_source_string(const QString &text) override;

    // Made, empty, on first use; the same object from then on.
    platform::TextStorage *text_storage();
    // Loads a text (in its exact form, any line ends) into the same storage; records no undo step.
    void setString(const QString &text);

    void addObserver(const void *observer, const QString &key_path);
    void removeObserver(const void *observer, const QString &key_path);
    const std::vector<Observer> &observers() const { return observers_; }

    void makeWindowControllers() override;
    // The first window controller, made (and shown) when there is none; null when headless.
    platform::DocumentWindowController *window_controller();

    void close() override;

    platform::FileWrapper fileWrapperFromURL(const QString &path, const QString &type) override;
    void readFromFileWrapper(const platform::FileWrapper &wrapper, const QString &type) override;
    platform::FileWrapper fileWrapperOfType(const QString &type) override;
    void updateChangeCount(ChangeType change) override;

protected:
    QString package_text() override;
    void apply_package(const PackageContents &contents) override;

private:
    struct TextRecord;
    static WindowHooks &window_hooks();
    void text_edit_started();
    void register_text_record(const std::shared_ptr<TextRecord> &record);
    void perform_text_record(const TextRecord &record);
    void finish_pending_text_record();
    void apply_text_unrecorded(const QString &text);
    void history_step_registered();

    std::unique_ptr<LXTextProcessingConfig> text_processing_config_;
    std::unique_ptr<LXSourceTextConfig> source_text_config_;
    std::unique_ptr<platform::TextStorage> text_storage_;
    std::vector<Observer> observers_;
    // The step of the current typing run: QTextDocument may still merge typing into its entry,
    // so it keeps the whole text from before the run until the run ends.
    std::shared_ptr<TextRecord> pending_text_record_;
    bool applying_text_ = false;
    bool registering_text_step_ = false;
    // Declared last, so it goes first: no step it holds outlives what the step refers to.
    std::unique_ptr<LXDocumentUndoManager> undo_manager_;
};
