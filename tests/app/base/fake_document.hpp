#pragma once
// A document without a window, so that the generator, the settings and the gapping tools can run
// headless.

#include "base/lx_document_interface.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/undo_manager.hpp"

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
};
