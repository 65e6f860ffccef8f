// The longest text a document holds and the largest settings archive: what the program writes it
// reads back, whatever the characters and line ends, and what it could not read back it refuses
// to write, before anything is written, saying why. kestro-package pack keeps the same limits.

#include "document_test_support.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace document_test;
using ::testing::HasSubstr;

namespace {

// Builds texts of exactly the limit and of one character more, and sends them through
// LXKestroDocument's save and open and through the pack tool, run as a process of its own. The
// shapes feed both the accepting and the refusing test, so each kind of text is tried on both
// sides of the bound. Every test works in a temporary directory of its own, and some reuse one
// path from pass to pass, so what an earlier pass left there matters.
constexpr qsizetype LIMIT = LXDocumentInterface::MAX_TEXT_LENGTH;

// `piece` again and again, then letters, to `length` characters as the limit counts them.
QString text_of(const QString &piece, qsizetype length)
{
    // `piece` must count as at least one character, as this divides the length. A piece that
    // counts as 3 with a length of 10 is repeated 3 times, and one x fills the rest.
    const qsizetype each = LXDocumentInterface::text_length(piece);
    QString text = piece.repeated(length / each);
    text += QString(length % each, u'x');
    return text;
}

struct Shape {
    const char *name;
    QString piece;
};

// The texts whose UTF-8 or UTF-16 is longest for their length: each shape at the limit reads back.
const Shape SHAPES[] = {
    {"prose in lines", QStringLiteral("Die Fähre legt um _sieben_ ab.\n")},
    {"three UTF-8 bytes a character", QStringLiteral("€")},
    {"characters beyond the BMP", QStringLiteral("\U0001F600")},
    {"CR LF line ends", QStringLiteral("Zeile\r\n")},
    {"one paragraph", QStringLiteral("ein Absatz ohne Ende ")},
};

// A failed assertion here leaves only this function: the failure is recorded, but the calling test
// goes on. The file is closed, and so flushed, on return, before another process reads it.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class TextLimit : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(TextLimit, ATextAtTheLimitIsSavedAndOpensAgainExactly)
{
    for (const Shape &shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        const QString text = text_of(shape.piece, LIMIT);
        LXKestroDocument document;
        document.setString(text);
        ASSERT_NO_THROW(document.saveToURL(path("Limit.kestro")));
        // A second document, so that the text compared comes from the disk and not from the one
        // that saved it.
        LXKestroDocument reopened;
        ASSERT_NO_THROW(reopened.readFromURL(path("Limit.kestro"), LXKestroDocument::DOCUMENT_TYPE));
        EXPECT_TRUE(reopened.text_storage()->string() == text);
    }
}

TEST_F(TextLimit, ALongerTextIsRefusedBeforeAnythingIsWritten)
{
    LXKestroDocument saved;
    saved.setString(QStringLiteral("Der gespeicherte Text"));
    saved.saveToURL(path("Old.kestro"));
    // Read before the refused saves, to be compared after each of them.
    const QByteArray old_content = read_member(path("Old.kestro"), "content.md");
    for (const Shape &shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        LXKestroDocument document;
        document.setString(text_of(shape.piece, LIMIT + 1));
        const auto refused = ::testing::ThrowsMessage<std::runtime_error>(
            HasSubstr(QStringLiteral("the text is %1 characters long, more than the %2 a document holds")
                          .arg(LIMIT + 1)
                          .arg(LIMIT)
                          .toStdString()));
        // Two targets: a path where nothing may appear, and an existing package that must keep its
        // content.
        EXPECT_THAT([&] { document.saveToURL(path("New.kestro")); }, refused);
        EXPECT_THAT([&] { document.saveToURL(path("Old.kestro")); }, refused);
        EXPECT_FALSE(QFileInfo::exists(path("New.kestro")));
        EXPECT_EQ(read_member(path("Old.kestro"), "content.md"), old_content);
        // This document was never saved, so a URL here would mean that the refused save had taken
        // on the path.
        EXPECT_TRUE(document.fileURL().isEmpty());
    }
    // Hidden entries are listed too, so that a temporary file with a leading dot left behind would
    // also fail the test.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Old.kestro"});
}

TEST_F(TextLimit, SettingsBeyondTheArchiveBoundAreRefusedBeforeAnythingIsWritten)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("kurz"));
    // The value alone fills the bound, so the property list around it goes beyond. The text is
    // four letters, which keeps the text limit out of this refusal.
    document.text_processing_config()
        ->value_for_key("task_text")
        ->set_value(QString(platform::MAX_ARCHIVE_BYTES, u'a'));
    EXPECT_THAT([&] { document.saveToURL(path("Settings.kestro")); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::AllOf(HasSubstr("index.plist"), HasSubstr("more than the 16 MiB"))));
    EXPECT_FALSE(QFileInfo::exists(path("Settings.kestro")));
}

TEST_F(TextLimit, PackingKeepsTheSameLimit)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/kestro-package");
    if (!QFileInfo(tool).isExecutable())
        GTEST_SKIP() << "kestro-package is not built";
    write_file(path("settings.json"), "{}");
    for (const qsizetype length : {LIMIT, LIMIT + 1}) {
        SCOPED_TRACE(length);
        const QString text = text_of(QStringLiteral("Zeile für Zeile\n"), length);
        // The repeated line has 16 characters but 17 bytes in UTF-8, so a limit counted in bytes
        // would wrongly refuse the first pass.
        write_file(path("text.md"), text.toUtf8());
        const QString package = path("Packed.kestro");
        QProcess process;
        process.start(tool, {QStringLiteral("pack"), path("settings.json"), package, path("text.md")});
        ASSERT_TRUE(process.waitForFinished(60000));
        if (length == LIMIT) {
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
            LXKestroDocument reopened;
            ASSERT_NO_THROW(reopened.readFromURL(package, LXKestroDocument::DOCUMENT_TYPE));
            EXPECT_TRUE(reopened.source_string() == text);
            // The second pass packs to the same path and expects nothing there, so the first
            // package has to go.
            QDir(package).removeRecursively();
        } else {
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_THAT(process.readAllStandardError().toStdString(), HasSubstr("characters long, more than the"));
            EXPECT_FALSE(QFileInfo::exists(package));
        }
    }
}
