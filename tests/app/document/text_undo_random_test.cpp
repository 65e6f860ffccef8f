// Thousands of seeded random edits of a document, with every kind of line end in the text and in
// what is typed: typing, deletions and selections replaced in the editor, whole-text rewrites and
// settings changes, several to an event or one each. Undoing them all gives back the first text
// byte for byte and a document that is not modified; redoing them all gives back the last. With a
// save in between, the document counts as unmodified exactly where its text is the saved one.

#include "document_test_support.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <random>

using namespace document_test;

namespace {

const QStringList PIECES = {
    QStringLiteral("x"),      QStringLiteral("yz"),        QStringLiteral(" "),          QStringLiteral("\n"),
    QStringLiteral("\r\n"),   QStringLiteral("\r"),        QStringLiteral("\u2028"),     QStringLiteral("\u2029"),
    QStringLiteral("\u00A0"), QStringLiteral("a\r\nb\rc"), QStringLiteral("\U0001F600"), QStringLiteral("\n\r"),
};

const QString START =
    QStringLiteral("Erste Zeile\r\nzweite\rdritte\nvierte\u2029f\u00FCnfte\u2028sechste\u00A0Zeile\r\n\r\n");

struct EditRun {
    bool in_editor;  // the editor's QTextDocument edits the text, or only whole-text rewrites do
    bool saved_between;
};

void PrintTo(const EditRun &run, std::ostream *os)
{
    *os << (run.in_editor ? "editor" : "headless") << (run.saved_between ? ", saved between" : "");
}

class RandomTextEdits : public ::testing::TestWithParam<EditRun> {
protected:
    std::mt19937 random{20261212};
    LXKestroDocument document;
    int last_position = 0;

    int below(int bound) { return bound <= 0 ? 0 : int(random() % unsigned(bound)); }
    bool chance(int percent) { return below(100) < percent; }
    const QString &piece() { return PIECES[below(int(PIECES.size()))]; }

    // A position in the plain text that does not split a surrogate pair.
    int position(int at)
    {
        const QString plain = document.source_string();
        at = std::clamp(at, 0, int(plain.size()));
        return at > 0 && at < plain.size() && plain[at].isLowSurrogate() ? at - 1 : at;
    }
    int random_position()
    {
        return position(chance(40) ? last_position : below(int(document.source_string().size()) + 1));
    }

    void edit_in_editor()
    {
        QTextCursor cursor(platform::textDocumentOf(*document.text_storage()));
        const int from = random_position();
        const int to = chance(60) ? from : position(from + 1 + below(3));
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        if (chance(25))
            cursor.removeSelectedText();
        else
            cursor.insertText(piece());
        last_position = cursor.position();
    }

    void rewrite_whole_text()
    {
        QString plain = document.source_string();
        const int from = random_position();
        const int to = position(from + below(4));
        QString inserted = piece();
        for (QChar &c : inserted) {
            // A rewrite gives the plain form: every break one "\n".
            if (c == u'\r' || c == u'\u2029')
                c = u'\n';
        }
        plain.replace(from, to - from, inserted.replace(QStringLiteral("\n\n"), QStringLiteral("\n")));
        document.replace_source_string(plain);
        last_position = from;
    }

    void change_setting(int step)
    {
        document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(3 + step % 7));
    }

    void end_event() { document.undoManager()->closeEventGroup(); }
};

}  // namespace

TEST_P(RandomTextEdits, UndoAllAndRedoAllGiveBackTheExactTexts)
{
    const EditRun run = GetParam();
    document.setString(START);
    const QVariant default_gap_length = document.text_processing_config()->value_for_key("gap_length")->value();
    ASSERT_EQ(document.text_storage()->string(), START);
    QString saved;
    constexpr int STEPS = 2500;
    for (int step = 0; step < STEPS; ++step) {
        const int what = below(100);
        if (what < 3)
            change_setting(step);
        else if (!run.in_editor || what < 15)
            rewrite_whole_text();
        else
            edit_in_editor();
        if (chance(60))
            end_event();
        if (run.saved_between && step == STEPS / 3) {
            end_event();
            document.updateChangeCount(platform::Document::ChangeCleared);
            saved = document.text_storage()->string();
        }
    }
    end_event();
    const QString end = document.text_storage()->string();
    ASSERT_EQ(document.text_storage()->hasEditor(), run.in_editor);
    if (run.in_editor) {
        QString shown = platform::textDocumentOf(*document.text_storage())->toRawText();
        ASSERT_EQ(shown.replace(QChar(0x2029), QLatin1Char('\n')), document.source_string());
    }

    platform::UndoManager *manager = document.undoManager();
    int clean_states = 0;
    int undone = 0;
    while (manager->canUndo()) {
        manager->undo();
        ++undone;
        if (run.saved_between && !document.isDocumentEdited()) {
            ++clean_states;
            ASSERT_EQ(document.text_storage()->string(), saved) << "clean after " << undone << " undos";
        }
    }
    EXPECT_EQ(document.text_storage()->string(), START);
    EXPECT_EQ(document.text_processing_config()->value_for_key("gap_length")->value(), default_gap_length);
    if (run.saved_between)
        EXPECT_EQ(clean_states, 1);
    else
        EXPECT_FALSE(document.isDocumentEdited());

    while (manager->canRedo())
        manager->redo();
    EXPECT_EQ(document.text_storage()->string(), end);
    EXPECT_TRUE(document.isDocumentEdited());
}

INSTANTIATE_TEST_SUITE_P(Runs, RandomTextEdits,
                         ::testing::Values(EditRun{true, false}, EditRun{false, false}, EditRun{true, true},
                                           EditRun{false, true}),
                         [](const auto &info) {
                             return std::string(info.param.in_editor ? "Editor" : "Headless") +
                                    (info.param.saved_between ? "SavedBetween" : "");
                         });
