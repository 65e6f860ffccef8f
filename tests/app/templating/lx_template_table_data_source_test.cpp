// The template catalogue on folders made for each test: which folders count in which language, in
// which order, what is left out with one line, what is listed as unavailable and why, and the
// records' texts and paths as stored.

#include "templating/lx_template_table_data_source.hpp"

#include "message_capture.hpp"
#include "pipe_guard.hpp"
#include "platform/foundation/bundle.hpp"
#include "template_folder.hpp"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/stat.h>

using template_test::add_template;
using template_test::write_file;

namespace {

class TemplateCatalogue : public testing::Test {
protected:
    // The language belongs to the process-wide main bundle, so it is reset here or it would carry
    // over into the next test.
    void TearDown() override { platform::Bundle::main().setLanguage({}); }

    // Asks the source for a fresh listing through templates(), without going through the table's
    // rows, so no reload_data() is needed first.
    QStringList titles(const LXTemplateTableDataSource &source) const
    {
        QStringList list;
        for (const LXTemplateRecord &record : source.templates())
            list << record.title;
        return list;
    }

    QTemporaryDir dir;
};

TEST_F(TemplateCatalogue, ListsTheFoldersOfTheLanguageSortedByNameAndSkipsBrokenOnesWithOneLine)
{
    // Made in an order that is not the sorted one, so directory order cannot pass by chance.
    add_template(dir.path(), "b_both", {{"en", {"B title", "B text"}}, {"de", {"B Titel", "B Text"}}});
    // The line break at the end of the title is deliberate: the expected title below still has it.
    add_template(dir.path(), "a_english", {{"en", {"A title\n", "A text"}}});
    // With an English title only, this folder is reported under "en" and passed over silently
    // under "de", where it has no text at all.
    write_file(dir.path(), "c_no_description/title_en.txt", "C title");
    write_file(dir.path(), "d_not_utf8/title_de.txt", "D Titel");
    // The bytes 0xFC and 0xDF are Latin-1 letters and not valid UTF-8. The literal is split
    // because a hex escape takes in every hex digit that follows, so the final e would otherwise
    // become part of the escape.
    write_file(dir.path(), "d_not_utf8/description_de.txt",
               "Gr\xfc\xdf"
               "e");
    // Writing a file below title_en.txt makes that name a folder, so the title exists but cannot
    // be read as a file.
    write_file(dir.path(), "e_title_is_a_folder/title_en.txt/inner", "x");
    write_file(dir.path(), "e_title_is_a_folder/description_en.txt", "E text");
    write_file(dir.path(), "f_plain_file", "not a folder");
    // Its texts are under a code that is neither "en" nor "de", so it appears in neither listing
    // and causes no line in either.
    add_template(dir.path(), "g_code_without_table", {{"langcode", {"G title", "G text"}}});

    struct Case {
        const char *language;
        QStringList titles;
        QStringList left_out;  // folders named in the diagnostic lines, one line each
    };
    const Case cases[] = {
        {"en", {"A title\n", "B title"}, {"c_no_description", "e_title_is_a_folder"}},
        {"de", {"B Titel"}, {"d_not_utf8"}},
    };
    // One source serves both languages and is made before either is set, so templates() has to go
    // by the language at the time of the call.
    const LXTemplateTableDataSource source(dir.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        platform::Bundle::main().setLanguage(c.language);
        // A new capture for each language, so the lines of the first listing are not counted in
        // the second.
        MessageCapture capture;
        EXPECT_EQ(titles(source), c.titles);
        // Stops the test on a wrong count, because the loop below indexes messages by the
        // positions in left_out. The lines must therefore come in folder order.
        ASSERT_EQ(capture.messages().size(), c.left_out.size()) << capture.joined().toStdString();
        for (int i = 0; i < c.left_out.size(); ++i)
            EXPECT_THAT(capture.messages()[i].toStdString(), testing::HasSubstr(c.left_out[i].toStdString()));
    }
}

TEST_F(TemplateCatalogue, RecordsHoldTheTextsAsStoredAndThePackagePathAndTheExercisesLanguage)
{
    add_template(dir.path(), "one", {{"en", {"Title\n", "  Two\r\nlines  "}}});
    platform::Bundle::main().setLanguage("en");
    // The folder is given with a slash at its end, yet the expected path has a single slash before
    // "one".
    LXTemplateTableDataSource source(dir.path() + u'/');
    const QList<LXTemplateRecord> list = source.templates();
    ASSERT_EQ(list.size(), 1);
    // Line breaks, leading and trailing blanks and the CR LF pair must all survive. The last field
    // is "de" although the program runs in English: the exercise's language is kept apart from the
    // language of its title and description.
    EXPECT_EQ(list[0],
              (LXTemplateRecord{"Title\n", "  Two\r\nlines  ", dir.path() + "/one/template.kestro", {}, "de"}));
}

TEST_F(TemplateCatalogue, TheTableShowsTheListingOfTheLastReload)
{
    platform::Bundle::main().setLanguage("en");
    add_template(dir.path(), "one", {{"en", {"One", "1"}}});
    add_template(dir.path(), "two", {{"en", {"Two", "2"}}});
    LXTemplateTableDataSource source(dir.path());
    // Construction alone lists nothing for the table; rows appear with the first reload_data().
    EXPECT_EQ(source.rowCount(), 0);
    source.reload_data();
    ASSERT_EQ(source.rowCount(), 2);
    EXPECT_EQ(source.record_at(1)->title, "Two");
    // Two rows are numbered 0 and 1, so 2 and -1 are the nearest values outside; both give nullopt
    // instead of a record.
    EXPECT_EQ(source.record_at(2), std::nullopt);
    EXPECT_EQ(source.record_at(-1), std::nullopt);

    add_template(dir.path(), "three", {{"en", {"Three", "3"}}});
    EXPECT_EQ(source.rowCount(), 2);  // until the table is told
    source.reload_data();
    // The order is by folder name: one, three, two. The new template therefore takes row 1, where
    // "Two" was before.
    EXPECT_EQ(source.record_at(1)->title, "Three");
}

// A title or description that is a named pipe leaves its template out with one line, at once: the
// listing never waits for a writer.
TEST_F(TemplateCatalogue, ANamedPipeInATemplateIsSkippedWithOneLineNotWaitedOn)
{
    platform::Bundle::main().setLanguage("en");
    add_template(dir.path(), "a_good", {{"en", {"Good", "text"}}});
    // The other text of each broken template is an ordinary file, so the pipe is the only reason
    // to leave it out.
    write_file(dir.path(), "b_pipe_title/description_en.txt", "text");
    write_file(dir.path(), "c_pipe_description/title_en.txt", "Title");
    const QStringList pipes = {dir.filePath("b_pipe_title/title_en.txt"),
                               dir.filePath("c_pipe_description/description_en.txt")};
    // Without the pipes the test would prove nothing, so a failing mkfifo ends it here.
    for (const QString &pipe : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    // The guard has to be in place before the listing starts and is asked only after it returns;
    // finish() gives false when no pipe was waited on.
    PipeGuard guard(pipes);
    MessageCapture capture;
    const QStringList listing = titles(LXTemplateTableDataSource(dir.path()));

    EXPECT_FALSE(guard.finish()) << "the listing waited on a named pipe";
    EXPECT_EQ(listing, QStringList{"Good"});
    ASSERT_EQ(capture.messages().size(), 2) << capture.joined().toStdString();
    EXPECT_THAT(capture.messages()[0].toStdString(), testing::HasSubstr("b_pipe_title"));
    EXPECT_THAT(capture.messages()[1].toStdString(), testing::HasSubstr("c_pipe_description"));
    EXPECT_THAT(capture.joined().toStdString(), testing::HasSubstr("not a regular file"));
}

// A template whose package cannot be opened is listed, as unavailable with the reason opening would
// give, in one line of the log too; its row can be neither selected nor opened.
TEST_F(TemplateCatalogue, ATemplateThatCannotBeOpenedIsListedUnavailableWithTheReason)
{
    platform::Bundle::main().setLanguage("en");
    add_template(dir.path(), "a_good", {{"en", {"Good", "text"}}});
    add_template(dir.path(), "b_too_long", {{"en", {"Long", "text"}}});
    // One character over the limit: 524288 + 1 = 524289, the number the reason below must name.
    // Plain ASCII keeps the byte count equal to the character count.
    write_file(dir.path(), "b_too_long/template.kestro/content.md",
               QByteArray(LXDocumentInterface::MAX_TEXT_LENGTH + 1, 'a'));
    add_template(dir.path(), "c_no_package", {{"en", {"None", "text"}}}, QString());

    LXTemplateTableDataSource source(dir.path());
    MessageCapture capture;
    source.reload_data();

    ASSERT_EQ(source.rowCount(), 3);
    // One entry per row in folder order. An empty reason means the template can be opened, and the
    // loop derives the expected selectable flag and tooltip from it.
    const QString reasons[] = {"", "the text is 524289 characters long, more than the 524288 a document holds",
                               "template.kestro is missing"};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(source.record_at(row)->unavailable, reasons[row]);
        const QModelIndex index = source.index(row, 0);
        EXPECT_EQ(source.flags(index).testFlag(Qt::ItemIsSelectable), reasons[row].isEmpty());
        // The tooltip is the description for a template that can be opened, and the reason in its
        // place for one that cannot.
        EXPECT_EQ(source.data(index, Qt::ToolTipRole).toString(),
                  reasons[row].isEmpty() ? QStringLiteral("text") : "Not available: " + reasons[row]);
    }
    // The capture also spans the loop above, so two lines mean that reading records, flags and
    // tooltips logged nothing further.
    ASSERT_EQ(capture.messages().size(), 2) << capture.joined().toStdString();
    EXPECT_THAT(capture.messages()[0].toStdString(),
                testing::AllOf(testing::HasSubstr("b_too_long"), testing::HasSubstr("524289 characters")));
    EXPECT_THAT(capture.messages()[1].toStdString(), testing::HasSubstr("c_no_package"));
}

// The folder is never created. Reloading must still succeed with no rows, and leave one line in
// the log to tell this from a folder that is merely empty.
TEST_F(TemplateCatalogue, AMissingFolderIsAnEmptyList)
{
    LXTemplateTableDataSource source(dir.path() + "/nowhere");
    MessageCapture capture;
    source.reload_data();
    EXPECT_EQ(source.rowCount(), 0);
    EXPECT_EQ(source.record_at(0), std::nullopt);
    EXPECT_EQ(capture.messages().size(), 1);
}

}  // namespace
