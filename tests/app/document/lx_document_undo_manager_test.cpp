// One undo history per document: settings changes and text edits undo and redo in the order
// they were made, the change count and the modified state belong to the manager's own document,
// and the Edit menu hears what can be undone.

#include "document_test_support.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace document_test;

namespace {

LXConfigObject &setting(LXKestroDocument &document, const char *key)
{
    return *document.text_processing_config()->value_for_key(QString::fromLatin1(key));
}

// What the event loop does after each user event: the event's undo group closes.
void end_event(LXKestroDocument &document)
{
    document.undoManager()->closeEventGroup();
}

void type(LXKestroDocument &document, const QString &text)
{
    QTextCursor cursor(platform::textDocumentOf(*document.text_storage()));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    end_event(document);
}

}  // namespace

// Each manager moves the change count of its own document only.
TEST(LXDocumentUndoManager, MovesTheChangeCountOfItsOwnDocumentOnly)
{
    LXKestroDocument first;
    LXKestroDocument second;

    setting(first, "gap_length").set_value(qint64(7));
    end_event(first);
    EXPECT_EQ(first.changeCount(), 1);
    EXPECT_TRUE(first.isDocumentEdited());
    EXPECT_EQ(second.changeCount(), 0);
    EXPECT_FALSE(second.isDocumentEdited());

    setting(second, "gap_length").set_value(qint64(3));
    end_event(second);
    first.undoManager()->undo();
    EXPECT_EQ(setting(first, "gap_length").value(), QVariant(qint64(2)));
    EXPECT_EQ(setting(second, "gap_length").value(), QVariant(qint64(3)));
    // Undoing counts the reverse step's registration (done) and the undo (undone).
    EXPECT_EQ(first.changeCount(), 1);
    EXPECT_FALSE(first.isDocumentEdited()) << "back at the state it was saved in";
    EXPECT_TRUE(second.isDocumentEdited());

    first.undoManager()->redo();
    EXPECT_EQ(setting(first, "gap_length").value(), QVariant(qint64(7)));
    EXPECT_EQ(first.changeCount(), 3);
    EXPECT_TRUE(first.isDocumentEdited());
    EXPECT_EQ(second.changeCount(), 1);
}

TEST(LXDocumentUndoManager, UndoingBackToTheSavedStateMakesTheDocumentClean)
{
    LXKestroDocument document;
    setting(document, "gap_length").set_value(qint64(4));
    end_event(document);
    document.updateChangeCount(platform::Document::ChangeCleared);  // saved
    EXPECT_FALSE(document.isDocumentEdited());

    setting(document, "gap_length").set_value(qint64(5));
    end_event(document);
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_FALSE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_TRUE(document.isDocumentEdited()) << "before the saved state";
    document.undoManager()->redo();
    EXPECT_FALSE(document.isDocumentEdited());
}

// The Edit menu hears of a change of what can be undone and redone, and of nothing else: asking
// the document for its manager, or a further step while Undo is already possible, sends nothing.
TEST(LXDocumentUndoManager, TellsTheEditMenuOnlyWhenWhatCanBeUndoneOrRedoneChanges)
{
    LXKestroDocument document;
    auto *manager = document.document_undo_manager();
    QList<std::pair<bool, bool>> items;
    QObject::connect(manager, &LXDocumentUndoManager::undo_menu_items_refreshed,
                     [&](bool can_undo, bool can_redo) { items << std::pair(can_undo, can_redo); });

    document.undoManager();
    document.undoManager();
    EXPECT_TRUE(items.isEmpty()) << "nothing changed";
    setting(document, "include_key").set_value(false);
    end_event(document);
    setting(document, "gap_length").set_value(qint64(4));
    end_event(document);
    document.undoManager();
    manager->undo();
    manager->undo();
    manager->undo();  // nothing left to undo
    manager->redo();
    manager->removeAllActions();
    EXPECT_EQ(items,
              (QList<std::pair<bool, bool>>{{true, false}, {true, true}, {false, true}, {true, true}, {false, false}}));
}

// Typing and settings changes share one history, in the order they were made; typing that
// QTextDocument merges into one entry is one step, a settings change between two runs of typing
// separates them.
TEST(LXDocumentUndoManager, TextEditsAndSettingsShareOneHistory)
{
    LXKestroDocument document;
    type(document, QStringLiteral("Ein"));
    type(document, QStringLiteral(" Text"));  // merges into the entry of "Ein"
    setting(document, "gap_length").set_value(qint64(6));
    end_event(document);
    type(document, QStringLiteral(" mehr"));
    ASSERT_EQ(document.source_string(), QStringLiteral("Ein Text mehr"));

    platform::UndoManager *manager = document.undoManager();
    manager->undo();
    EXPECT_EQ(document.source_string(), QStringLiteral("Ein Text"));
    EXPECT_EQ(setting(document, "gap_length").value(), QVariant(qint64(6)));
    manager->undo();
    EXPECT_EQ(setting(document, "gap_length").value(), QVariant(qint64(2)));
    EXPECT_EQ(document.source_string(), QStringLiteral("Ein Text"));
    manager->undo();
    EXPECT_EQ(document.source_string(), QString());
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(manager->canUndo());

    manager->redo();
    manager->redo();
    manager->redo();
    EXPECT_EQ(document.source_string(), QStringLiteral("Ein Text mehr"));
    EXPECT_EQ(setting(document, "gap_length").value(), QVariant(qint64(6)));
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST(LXDocumentUndoManager, TypingAfterSavingIsUndoneBackToTheSavedText)
{
    LXKestroDocument document;
    type(document, QStringLiteral("gespeichert"));
    document.updateChangeCount(platform::Document::ChangeCleared);
    type(document, QStringLiteral(" und mehr"));  // would merge into the saved entry
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_EQ(document.source_string(), QStringLiteral("gespeichert"));
    EXPECT_FALSE(document.isDocumentEdited());
}

// A preview replaces the text without a trace; a submitted rewrite is one undoable step. Neither
// upsets the steps of earlier typing.
TEST(LXDocumentUndoManager, PreviewLeavesNoStepAndASubmittedRewriteIsOne)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("eins zwei\r\ndrei vier"));
    type(document, QStringLiteral(" fünf"));
    const int steps = document.undoManager()->undoCount();

    document.set_source_string(QStringLiteral("eins _zwei_\ndrei vier fünf"));
    EXPECT_EQ(document.undoManager()->undoCount(), steps);
    document.set_source_string(QStringLiteral("eins zwei\ndrei vier fünf"));  // cancelled
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("eins zwei\r\ndrei vier fünf"));

    document.replace_source_string(QStringLiteral("eins zwei\ndrei _vier_ fünf"));
    end_event(document);
    EXPECT_EQ(document.undoManager()->undoCount(), steps + 1);
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_EQ(document.source_string(), QStringLiteral("eins zwei\ndrei vier fünf"));
    document.undoManager()->undo();
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("eins zwei\r\ndrei vier"));
    document.undoManager()->redo();
    document.undoManager()->redo();
    EXPECT_EQ(document.source_string(), QStringLiteral("eins zwei\ndrei _vier_ fünf"));
}

// A headless document never builds the editor's QTextDocument: its rewrites are steps of the
// history all the same, and they stay undoable once an editor shows the text and types into it.
TEST(LXDocumentUndoManager, RewritesBeforeTheEditorShowsTheTextStayUndoableAfter)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("eins\r\nzwei"));
    document.replace_source_string(QStringLiteral("_eins_\nzwei"));
    end_event(document);
    document.undoManager()->undo();
    document.undoManager()->redo();
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("_eins_\r\nzwei"));
    QTemporaryDir dir;
    document.saveToURL(dir.filePath(QStringLiteral("Ohne Editor.kestro")));
    LXKestroDocument reopened;
    reopened.readFromURL(dir.filePath(QStringLiteral("Ohne Editor.kestro")), LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(reopened.text_storage()->string(), QStringLiteral("_eins_\r\nzwei"));
    EXPECT_FALSE(document.text_storage()->hasEditor());
    EXPECT_FALSE(reopened.text_storage()->hasEditor());

    type(document, QStringLiteral("\ndrei"));
    ASSERT_TRUE(document.text_storage()->hasEditor());
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("_eins_\r\nzwei\r\ndrei"));
    document.undoManager()->undo();
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("_eins_\r\nzwei"));
    document.undoManager()->undo();
    EXPECT_EQ(document.text_storage()->string(), QStringLiteral("eins\r\nzwei"));
    document.undoManager()->redo();
    document.undoManager()->redo();
    EXPECT_EQ(document.source_string(), QStringLiteral("_eins_\nzwei\ndrei"));
    EXPECT_EQ(platform::textDocumentOf(*document.text_storage())->toPlainText(), document.source_string());
}

// A line break brought back by undo is the one that went, byte for byte, so the document that
// says it is back at its saved state also saves the saved bytes. (A removed LF came back as the
// CRLF of its neighbour, and a lone CR as CRLF, while the document counted as unchanged.)
TEST(LXDocumentUndoManager, UndoBringsBackTheSavedLineEnds)
{
    struct Case {
        QString text;
        int removed_at;
    };
    for (const Case &c : {Case{QStringLiteral("A\r\nB\nC"), 3}, Case{QStringLiteral("A\rB\r\nC"), 1},
                          Case{QStringLiteral("A\r\nA\nA"), 1}}) {
        SCOPED_TRACE(c.text.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zeilen.kestro"));
        {
            LXKestroDocument writer;
            writer.setString(c.text);
            writer.saveToURL(path);
        }
        LXKestroDocument document;
        document.readFromURL(path, LXKestroDocument::DOCUMENT_TYPE);
        document.updateChangeCount(platform::Document::ChangeCleared);
        QTextCursor cursor(platform::textDocumentOf(*document.text_storage()));
        cursor.setPosition(c.removed_at);
        cursor.deleteChar();
        end_event(document);
        ASSERT_TRUE(document.isDocumentEdited());

        document.undoManager()->undo();
        EXPECT_EQ(document.text_storage()->string(), c.text);
        EXPECT_FALSE(document.isDocumentEdited());
        document.saveToURL(path);
        EXPECT_EQ(read_member(path, "content.md"), c.text.toUtf8());
    }
}
