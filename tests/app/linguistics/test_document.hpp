#pragma once
// A real, headless exercise document for the gapping tests, holding a given text with no undo
// step and no change yet.

#include "document/lx_kestro_document.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/text_storage.hpp"
#include "platform/foundation/undo_manager.hpp"

class TestDocument : public LXKestroDocument {
public:
    explicit TestDocument(const QString &text) { setString(text); }

    QString text() const { return source_string(); }
    void set_text(const QString &text) { setString(text); }
    platform::UndoManager &undo() { return *undoManager(); }
    LXDocumentInterface *as_interface() { return this; }

    void set_setting(const QString &key, const QVariant &value)
    {
        undoManager()->disableUndoRegistration();
        text_processing_config()->value_for_key(key)->set_value(value);
        undoManager()->enableUndoRegistration();
    }
    // What the user types into the editor at the end of the text, as one event.
    void type(const QString &typed)
    {
        text_storage()->replaceCharacters(text_storage()->length(), 0, typed);
        undoManager()->closeEventGroup();
    }
};
