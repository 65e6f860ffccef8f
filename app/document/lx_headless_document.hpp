#pragma once
// A document without a window or a package: a source text and the two settings models, whose
// changes go into one undo history. The command-line tools, the tests, the benchmarks and the
// fuzzers run the generator and the gapping commands on it. It is a plain holder: whoever has it
// may set the text or a setting directly.

#include "base/lx_document_interface.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/undo_manager.hpp"

#include <QString>
#include <memory>

class LXHeadlessDocument : public LXDocumentInterface {
public:
    explicit LXHeadlessDocument(const QString &text = QString("")) : text(text)
    {
        config->set_undo_manager(&undo);
        source->set_undo_manager(&undo);
    }

    QString source_string() const override { return text; }
    void set_source_string(const QString &new_text) override { text = new_text; }
    void replace_source_string(const QString &new_text) override
    {
        const QString before = text;
        undo.registerUndo(this, [this, before] { replace_source_string(before); });
        text = new_text;
    }
    LXTextProcessingConfig *text_processing_config() override { return config.get(); }
    LXSourceTextConfig *source_text_config() override { return source.get(); }
    platform::UndoManager *undoManager() override { return &undo; }

    QString text;
    platform::UndoManager undo;
    std::unique_ptr<LXTextProcessingConfig> config = std::make_unique<LXTextProcessingConfig>();
    std::unique_ptr<LXSourceTextConfig> source = std::make_unique<LXSourceTextConfig>();
};
