// What the document's text history costs the editor. Every keystroke here starts an entry of the
// QTextDocument's history of its own (as each deletion does), the worst case: the document takes a
// snapshot of the text for the step and shrinks the step before to the part that changed. The
// baseline is the same keystroke into a text storage that no history follows. The text has CRLF
// line ends, so every break has its line end recorded.

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

QString crlfText(int pages)
{
    return benchSourceText(pages).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

void keystroke(platform::TextStorage &storage)
{
    storage.endTypingRun();
    QTextCursor cursor(platform::textDocumentOf(storage));
    cursor.setPosition(storage.length() / 2);
    cursor.insertText(QStringLiteral("x"));
}

void BM_KeystrokeWithoutHistory(benchmark::State &state)
{
    platform::TextStorage storage;
    storage.setString(crlfText(int(state.range(0))));
    platform::textDocumentOf(storage);
    for (auto _ : state)
        keystroke(storage);
}
BENCHMARK(BM_KeystrokeWithoutHistory)->Arg(100)->ArgName("pages")->Unit(benchmark::kMicrosecond);

void BM_KeystrokeWithDocumentHistory(benchmark::State &state)
{
    LXKestroDocument document;
    document.setString(crlfText(int(state.range(0))));
    platform::textDocumentOf(*document.text_storage());
    for (auto _ : state) {
        keystroke(*document.text_storage());
        document.undoManager()->closeEventGroup();
    }
}
BENCHMARK(BM_KeystrokeWithDocumentHistory)->Arg(100)->ArgName("pages")->Unit(benchmark::kMicrosecond);

// Undoing and redoing one typed word: the recorded part goes back in through the QTextDocument,
// with its line ends, and the reverse step is recorded.
void BM_UndoRedoTypedWord(benchmark::State &state)
{
    LXKestroDocument document;
    document.setString(crlfText(int(state.range(0))));
    QTextCursor cursor(platform::textDocumentOf(*document.text_storage()));
    cursor.setPosition(document.text_storage()->length() / 2);
    cursor.insertText(QStringLiteral("Wort\nneu"));
    document.undoManager()->closeEventGroup();
    for (auto _ : state) {
        document.undoManager()->undo();
        document.undoManager()->redo();
    }
}
BENCHMARK(BM_UndoRedoTypedWord)->Arg(100)->ArgName("pages")->Unit(benchmark::kMicrosecond);

}  // namespace
