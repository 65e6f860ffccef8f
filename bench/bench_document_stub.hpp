#pragma once
// A document without a window or a package: a source text and the two settings models, for
// benchmarks of the generator and of what consumes its sections.

#include "base/lx_document_interface.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/undo_manager.hpp"

#include <QString>
#include <memory>

class BenchDocument : public LXDocumentInterface {
public:
    explicit BenchDocument(const QString &text) : text_(text) {}

    QString source_string() const override { return text_; }
    void set_source_string(const QString &text) override { text_ = text; }
    void replace_source_string(const QString &text) override { text_ = text; }
    LXTextProcessingConfig *text_processing_config() override { return config_.get(); }
    LXSourceTextConfig *source_text_config() override { return source_.get(); }
    platform::UndoManager *undoManager() override { return &undo_; }

private:
    QString text_;
    platform::UndoManager undo_;
    std::unique_ptr<LXTextProcessingConfig> config_ = std::make_unique<LXTextProcessingConfig>();
    std::unique_ptr<LXSourceTextConfig> source_ = std::make_unique<LXSourceTextConfig>();
};
