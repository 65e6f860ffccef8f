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
// What the document does itself is little; its jobs are members, each tested on its own:
//  - one undo history: both models and every setting register their steps with the document's
//    LXDocumentUndoManager, and so does the text, through an LXTextUndoBridge (one step per entry
//    of the editor's history, whole-text rewrites as one step each, undo that brings back the
//    exact line ends);
//  - the package (LXDocumentFileWrapperModule) reads and writes the file;
//  - the windows are made through the hooks the application shell installs
//    (LXDocumentWindowHooks); headless there are none.

#include "base/lx_document_interface.hpp"
#include "document/lx_document_file_wrapper_module.hpp"
#include "document/lx_document_undo_manager.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/document_window_controller.hpp"
#include "platform/foundation/text_storage.hpp"

#include <memory>
#include <vector>

class LXSourceTextConfig;
class LXTextProcessingConfig;
class LXTextUndoBridge;

class LXKestroDocument : public platform::Document, public LXDocumentInterface, public LXDocumentFileWrapperModule {
    Q_OBJECT
public:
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

    void set_source_string(const QString &text) override;
    void replace_source_string(const QString &text) override;

    // Made, empty, on first use; the same object from then on.
    platform::TextStorage *text_storage();
    // Loads a text (in its exact form, any line ends) into the same storage; records no undo step.
    void setString(const QString &text);

    // What the last read (opening, Revert to Saved) had to say about settings whose stored value
    // could not be used and which took their default instead, one sentence each; handed out once,
    // to whoever tells the user, and empty from then on.
    QStringList take_setting_notes();

    void addObserver(const void *observer, const QString &key_path);
    void removeObserver(const void *observer, const QString &key_path);
    const std::vector<Observer> &observers() const { return observers_; }

    // One window controller, through the installed LXDocumentWindowHooks; none when headless.
    void makeWindowControllers() override;
    // The first window controller, made (and shown) when there is none; null when headless.
    platform::DocumentWindowController *window_controller();

    void close() override;

    platform::FileWrapper fileWrapperFromURL(const QString &path, const QString &type) override;
    void readFromFileWrapper(const platform::FileWrapper &wrapper, const QString &type) override;
    platform::FileWrapper fileWrapperOfType(const QString &type) override;
    void updateChangeCount(ChangeType change) override;

signals:
    // The contents are about to be gathered for writing (every save passes here): the window ends
    // whatever it shows only for a moment, such as a test of the n-th word previewed in the editor
    // and not applied, so the file holds the teacher's own text.
    void will_write();
    // The settings and the text were replaced at once by a package's (opening, Revert to Saved):
    // no setting announces its own change then, so whatever shows the exercise rebuilds it here.
    void contents_replaced();

protected:
    QString package_text() override;
    void apply_package(const PackageContents &contents) override;

private:
    // The text's link to the undo history, made with the text storage on first use.
    LXTextUndoBridge &text_undo_bridge();

    std::unique_ptr<LXTextProcessingConfig> text_processing_config_;
    std::unique_ptr<LXSourceTextConfig> source_text_config_;
    std::unique_ptr<platform::TextStorage> text_storage_;
    std::unique_ptr<LXTextUndoBridge> text_undo_bridge_;
    std::vector<Observer> observers_;
    QStringList setting_notes_;
    // Declared last, so it goes first: no step it holds outlives what the step refers to.
    std::unique_ptr<LXDocumentUndoManager> undo_manager_;
};
