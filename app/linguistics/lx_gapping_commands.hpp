#pragma once
// The commands that rewrite a whole document's text by rule: the C-test, gapping every word of
// one word class, and removing every gap (each leaves its first answer). Each one is a single
// undoable edit of the document that marks it changed, and a command that would change nothing,
// or make the text longer than a document holds, leaves no undo step and the text as it was.
// The editor calls these same operations; headless, they work on the document's text alone.

#include "base/lx_document_interface.hpp"
#include "lx_tagging_engine.hpp"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class CtestProcessor;
class LXTagger;

class LXGappingCommands {
public:
    using EngineFactory = std::function<std::unique_ptr<LXTaggingEngine>()>;

    // Commands on `document` (none: only the text functions work). The taggers come from
    // `engines`, or from the program's tagging engine when none is given.
    explicit LXGappingCommands(LXDocumentInterface *document, EngineFactory engines = {});
    ~LXGappingCommands();
    LXGappingCommands(const LXGappingCommands &) = delete;
    LXGappingCommands &operator=(const LXGappingCommands &) = delete;

    // Each returns true when it changed the text.
    bool create_ctest();
    bool gap_all_for_tag(const QString &tag);
    bool remove_all_gaps();

    // The rewritten texts, without touching any document.
    QString ctest_of(const QString &text);
    // Every word of the class `tag` wrapped in gap markers, except words that already lie in a gap;
    // each takes its word as LXWordEdges cuts it ("_Mr._", "_students'_"), and a word of several runs
    // ("z. B.") is no word of a class.
    QString gapped_words_of_class(const QString &text, const QString &tag);
    static QString without_gaps(const QString &text);

    CtestProcessor &ctest_processor();
    LXTagger &tagger();

private:
    bool apply(const QString &new_text);
    std::unique_ptr<LXTaggingEngine> make_engine() const;

    LXDocumentInterface *document_;
    EngineFactory engines_;
    std::unique_ptr<CtestProcessor> ctest_processor_;
    std::unique_ptr<LXTagger> tagger_;
};
