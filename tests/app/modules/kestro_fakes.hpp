#pragma once
// Stand-ins for a document, its window controller and the application delegate, so that the
// generator and the settings can run headless.

#include "modules/lx_kestro_connectors_module.hpp"
#include "source_text/linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/undo_manager.hpp"

#include <QObject>
#include <memory>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class FakeDocument : public LXDocumentInterface {
public:
    explicit FakeDocument(const QString &text = QString("")) : text(text)
    {
        config->set_undo_manager(&undo);
        source->set_undo_manager(&undo);
    }

    QString source_string() const override { return text; }
    void set_source_string(const QString &t) override { text = t; }
    void replace_source_string(const QString &t) override
    {
        const QString before = text;
        undo.registerUndo(this, [this, before] { replace_source_string(before); });
        text = t;
    }
    LXTextProcessingConfig *text_processing_config() override { return config.get(); }
    LXSourceTextConfig *source_text_config() override { return source.get(); }
    platform::UndoManager *undoManager() override { return &undo; }
    LXWindowControllerInterface *own_window_controller() const override { return window; }

    // Sets an exercise setting without an undo step.
    void set(const QString &key, const QVariant &value)
    {
        undo.disableUndoRegistration();
        config->value_for_key(key)->set_value(value);
        undo.enableUndoRegistration();
    }
    QVariant get(const QString &key) const { return config->value_for_key(key)->value(); }

    QString text;
    platform::UndoManager undo;
    std::unique_ptr<LXTextProcessingConfig> config = std::make_unique<LXTextProcessingConfig>();
    std::unique_ptr<LXSourceTextConfig> source = std::make_unique<LXSourceTextConfig>();
    LXWindowControllerInterface *window = nullptr;
};

// A window that counts the preview regenerations it is asked for.
class FakeWindowController : public LXWindowControllerInterface {
public:
    explicit FakeWindowController(FakeDocument *document) : doc(document)
    {
        if (doc)
            doc->window = this;
    }

    LXDocumentInterface *document() const override { return doc; }
    int current_view_mode() override { return view_mode; }
    void show_preview() override { ++previews; }

    FakeDocument *doc;
    int view_mode = SOURCE_VIEW_TAG;
    int previews = 0;
};

// Installs itself as the application's delegate for its lifetime.
class FakeAppDelegate : public LXAppDelegateInterface {
public:
    FakeAppDelegate() { set_shared(this); }
    ~FakeAppDelegate() override { set_shared(nullptr); }
    LXWindowControllerInterface *current_window_controller() const override { return current; }

    LXWindowControllerInterface *current = nullptr;
};

// Any object that belongs to a document, or to no one.
class OwnedObject : public LXKestroConnectorsModule {
public:
    OwnedObject() = default;
    explicit OwnedObject(LXDocumentInterface *document) { set_owner(document); }
    explicit OwnedObject(LXWindowControllerInterface *window) { set_owner(window); }
};
