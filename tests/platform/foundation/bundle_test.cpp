/*
 * Checks how a Bundle finds its resource folder, turns resource names into paths, reads values
 * from Info.ini and looks up translated strings. The tests on MainBundleTest use the resources
 * folder beside the test executable and share the one object behind Bundle::main(), so the fixture
 * resets its language after each of them. The BundleTest cases build a Bundle over a temporary or
 * missing folder, or call the static lookups directly. Environment variables and the application
 * name belong to the whole process, so a test that changes them undoes that before it ends.
 */
#include "platform/foundation/bundle.hpp"

#include "message_capture.hpp"
#include "pipe_guard.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::Bundle;

namespace {

// Restores the main bundle's language after a test changed it.
class MainBundleTest : public ::testing::Test {
protected:
    // Runs even when a fatal assertion ends the test early, so the next test does not inherit a
    // language.
    void TearDown() override { Bundle::main().setLanguage({}); }
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value) : name_(name) { qputenv(name_, value); }
    // Removes the variable outright, so two scopes for the same name have to follow one another
    // and not nest.
    ~ScopedEnv() { qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass string
    // literals.
    const char *name_;
};

// A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    // Closed and flushed when the function returns, so a Bundle built afterwards reads the full
    // content.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST_F(MainBundleTest, FindsTheResourcesBesideTheExecutable)
{
    const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/resources");
    EXPECT_EQ(Bundle::main().resourcePath(), expected);
    EXPECT_EQ(Bundle::main().pathForResource("Info", "ini"), expected + "/Info.ini");
    // The type may be given with or without its dot; both lead to the same file.
    EXPECT_EQ(Bundle::main().pathForResource("Info", ".ini"), expected + "/Info.ini");
    EXPECT_EQ(Bundle::main().pathForResource("kestro_de", "qm", "translations"),
              expected + "/translations/kestro_de.qm");
    // A folder counts as a resource too, and no type is needed to find it.
    EXPECT_EQ(Bundle::main().pathForResource("translations"), expected + "/translations");
}

TEST_F(MainBundleTest, MissingResourceGivesEmptyPath)
{
    EXPECT_TRUE(Bundle::main().pathForResource("no such file", "txt").isEmpty());
    // Info.ini exists at the top level, but a lookup in a sub-folder does not fall back to its
    // parent.
    EXPECT_TRUE(Bundle::main().pathForResource("Info", "ini", "translations").isEmpty());
    EXPECT_TRUE(Bundle::main().pathForResource("").isEmpty());
}

TEST_F(MainBundleTest, InformationValues)
{
    const Bundle &bundle = Bundle::main();
    EXPECT_EQ(bundle.infoValue("CFBundleName").toString(), "Kestro");
    EXPECT_EQ(bundle.infoValue("CFBundleIdentifier").toString(), "org.kestro.Kestro");
    EXPECT_EQ(bundle.bundleIdentifier(), "org.kestro.Kestro");
    EXPECT_EQ(bundle.infoValue("LXBuildMode").toString(), "release");
    // An unknown key gives an invalid value, not a valid empty one.
    EXPECT_FALSE(bundle.infoValue("NoSuchKey").isValid());
}

TEST_F(MainBundleTest, StringTablePerLanguage)
{
    const struct {
        const char *language;
        const char *langcode;
        const char *foldHere;
    } cases[] = {
        {"en", "en", "fold here"},
        {"de", "de", "hier falten"},
        {"fr", "en", "fold here"},  // no French table: the English one is read
    };
    Bundle &bundle = Bundle::main();
    for (const auto &c : cases) {
        bundle.setLanguage(c.language);
        // The requested language is reported even where its table is missing: for "fr", language()
        // stays "fr" while the "langcode" entry reads "en", which shows the table really in use.
        EXPECT_EQ(bundle.language(), c.language);
        EXPECT_EQ(bundle.localizedString("langcode"), c.langcode) << c.language;
        EXPECT_EQ(bundle.localizedString("fold here"), c.foldHere) << c.language;
        EXPECT_EQ(bundle.localizedString("no entry for this"), "no entry for this") << c.language;
    }
}

// Qt's own texts (here the names of keys) follow the language of the string table in use, from
// the moment the main bundle is asked to translate Qt; a language without our table reads English.
TEST_F(MainBundleTest, QtsOwnTextsFollowTheLanguage)
{
    // Fatal, because without Qt's own tables the German texts below would be missing for a reason
    // outside the bundle.
    ASSERT_FALSE(Bundle::qtTablePath("de").isEmpty())
        << "Qt's German translations are missing (Debian: qt6-translations-l10n)";
    const QKeySequence redo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    Bundle &bundle = Bundle::main();
    bundle.setLanguage("de");
    // Has to come before translateQt(), since after that call setLanguage() alone switches Qt's
    // texts. NativeText is the translated form; PortableText would read the same in every
    // language.
    EXPECT_EQ(redo.toString(QKeySequence::NativeText), "Ctrl+Shift+Z") << "only once asked to";
    bundle.translateQt();
    EXPECT_EQ(redo.toString(QKeySequence::NativeText), "Strg+Umschalt+Z");
    const struct {
        const char *language;
        // "fr" comes right after "de", so it also shows that the German texts are given up and do
        // not linger.
        const char *keys;
    } cases[] = {{"en", "Ctrl+Shift+Z"}, {"de", "Strg+Umschalt+Z"}, {"fr", "Ctrl+Shift+Z"}};
    for (const auto &c : cases) {
        bundle.setLanguage(c.language);
        EXPECT_EQ(redo.toString(QKeySequence::NativeText), c.keys) << c.language;
    }
}

TEST(BundleTest, BundleWithoutStringTablesUsesTheKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("Info.ini"), "[General]\nCFBundleName=Probe\nLXBuildMode=debug\n");
    Bundle bundle(dir.path());
    // Neither a German nor an English table exists here, so the fallback ends at the key itself.
    bundle.setLanguage("de");
    EXPECT_EQ(bundle.resourcePath(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(bundle.localizedString("langcode"), "langcode");
    EXPECT_EQ(bundle.localizedString("fold here"), "fold here");
    EXPECT_EQ(bundle.infoValue("CFBundleName").toString(), "Probe");
    EXPECT_EQ(bundle.infoValue("LXBuildMode").toString(), "debug");
    EXPECT_TRUE(bundle.bundleIdentifier().isEmpty());
}

TEST(BundleTest, MissingFolderGivesAnEmptyBundle)
{
    const Bundle bundle("/nonexistent/kestro/resources");
    // The path is empty, not the folder name that was passed in.
    EXPECT_TRUE(bundle.resourcePath().isEmpty());
    EXPECT_TRUE(bundle.pathForResource("Info", "ini").isEmpty());
    EXPECT_FALSE(bundle.infoValue("CFBundleName").isValid());
    EXPECT_EQ(bundle.localizedString("langcode"), "langcode");
}

// A resource that is a named pipe counts as missing, with a line in the log: the bundle reads its
// information values and string tables without waiting for a writer.
TEST(BundleTest, ANamedPipeAmongTheResourcesIsSkippedWithALineNotWaitedOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("translations"));
    const QStringList pipes = {dir.filePath("Info.ini"), dir.filePath("translations/kestro_en.qm"),
                               dir.filePath("translations/kestro_de.qm")};
    for (const QString &pipe : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    // Must exist before the bundle: opening a pipe for reading blocks until a writer opens it,
    // which could hang the constructor or setLanguage().
    PipeGuard guard(pipes);
    // Installed before the bundle is built, so that lines logged during construction are caught.
    MessageCapture capture;
    Bundle bundle(dir.path());
    bundle.setLanguage("de");
    EXPECT_FALSE(guard.finish()) << "the bundle waited on a named pipe";

    EXPECT_FALSE(bundle.infoValue("CFBundleName").isValid());
    EXPECT_EQ(bundle.localizedString("langcode"), "langcode");
    EXPECT_TRUE(bundle.pathForResource("Info", "ini").isEmpty());
    EXPECT_TRUE(capture.contains("Info.ini is skipped")) << capture.joined().toStdString();
    EXPECT_TRUE(capture.contains("kestro_de.qm is skipped")) << capture.joined().toStdString();
}

TEST(BundleTest, EnvironmentVariableChoosesTheFolderWhenItExists)
{
    const QString buildTree = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/resources");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        ScopedEnv env("KESTRO_RESOURCES", dir.path().toUtf8());
        EXPECT_EQ(Bundle::findResourceFolder(), QDir::cleanPath(dir.path()));
    }
    {
        // A folder that does not exist is passed over, and the search goes on to the one beside
        // the executable.
        ScopedEnv env("KESTRO_RESOURCES", "/nonexistent/kestro/resources");
        EXPECT_EQ(Bundle::findResourceFolder(), buildTree);
    }
    EXPECT_EQ(Bundle::findResourceFolder(), buildTree);
}

TEST(BundleTest, NamesFollowTheApplicationName)
{
    struct Case {
        QString application, context, folder, variable, prefix;
    };
    // For "Word Pad" the folder is the name in lower case with its space kept, the table prefix
    // adds "_" to that, and the variable is in upper case with the space turned into "_":
    // WORD_PAD_RESOURCES.
    const Case cases[] = {
        {"Kestro", "Kestro", "kestro", "KESTRO_RESOURCES", "kestro_"},
        {"Word Pad", "Word Pad", "word pad", "WORD_PAD_RESOURCES", "word pad_"},
    };
    for (const Case &c : cases) {
        const Bundle::Names names = Bundle::Names::of(c.application);
        EXPECT_EQ(names.context, c.context);
        EXPECT_EQ(names.folder, c.folder);
        EXPECT_EQ(names.environmentVariable, c.variable);
        EXPECT_EQ(names.tablePrefix, c.prefix);
    }
}

TEST(BundleTest, AnotherApplicationLooksForItsOwnFolder)
{
    const QString own = QCoreApplication::applicationName();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScopedEnv kestro("KESTRO_RESOURCES", dir.path().toUtf8());
    QCoreApplication::setApplicationName("Probe");
    const QString found = Bundle::findResourceFolder();
    // Put back before the checks, so that the last one runs under the old name: the variable is
    // still set and counts again, which leaves the name as the only cause of the difference.
    QCoreApplication::setApplicationName(own);
    EXPECT_NE(found, QDir::cleanPath(dir.path()));
    EXPECT_EQ(Bundle::findResourceFolder(), QDir::cleanPath(dir.path()));
}

}  // namespace
