// Hostile input through the user's own commands: File ▸ Open… on a folder that is no package, on a
// package whose members cannot be read, on one whose members are links out of it, on one with a
// 50 MB text; and the Word export with a template archive that lacks its document part. Each gives
// one message of its own, and changes nothing: no window, no change to the open document, nothing
// on disk touched.

#include "../document/document_test_support.hpp"
#include "document/lx_document_window_hooks.hpp"
#include "message_capture.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/document_controller.hpp"
#include "shell/app_delegate.hpp"
#include "unprivileged_scope.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace document_test;

namespace {

// Drives the application's open command against damaged packages, with the dialogs replaced by a
// stub that hands out preset paths and records each error. The fixture installs that stub, the
// application delegate and the window hooks, and saves one intact package, which the broken ones
// are mostly copied from. For each case the package is built first, then the disk is recorded,
// then the command runs; the message, the open document and the disk are compared afterwards. The
// Word export runs in a process of its own, which gets its resources through the environment.
class FakePanels : public platform::Panels {
public:
    QStringList chooseDocumentsToOpen(QWidget *) override { return to_open; }
    // This answer and the next two are those of a user who backs out, so a question that comes up
    // unexpectedly never leads to a save or a revert.
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::Cancel; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        // One call makes one entry, so the size of the list is the number of dialogs shown, and a
        // test can search headline and details together.
        errors << what + u'\n' + details;
    }
    void showAbout(QWidget *) override {}

    QStringList to_open;
    QStringList errors;
};

// Everything under `folder` as it lies on disk, links not followed: names, kinds, permissions,
// link targets and the bytes of every file.
QStringList disk_state(const QString &folder)
{
    QStringList state;
    // Hidden and System bring in dot files and links whose target does not exist. Subdirectories
    // without FollowSymlinks keeps the walk from descending into a linked folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Zeroed first, so that a path lstat cannot read yields mode 0 rather than stray memory.
        // Unlike stat, lstat describes a link itself and not its target.
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        // The mode is written in octal with its file type bits: an ordinary file with permissions
        // 644 shows as 100644, so a file replaced by a link differs even under the same name.
        QString entry = QStringLiteral("%1 %2 %3").arg(path).arg(info.st_mode, 0, 8).arg(qint64(info.st_size));
        if (S_ISLNK(info.st_mode)) {
            entry += QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget();
        } else if (S_ISREG(info.st_mode)) {
            // A file that cannot be opened still has its mode and size in the entry, just no hash.
            QFile file(path);
            QCryptographicHash hash(QCryptographicHash::Sha1);
            if (file.open(QIODevice::ReadOnly) && hash.addData(&file))
                entry += u' ' + QString::fromLatin1(hash.result().toHex());
        }
        state << entry;
    }
    // The iterator promises no order; without sorting, two listings of an unchanged folder could
    // differ.
    state.sort();
    return state;
}

// ASSERT macros need a function returning void and leave only that function. The caller runs on
// after a failure and has to ask HasFatalFailure itself if it wants to stop.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void make_link(const QString &target, const QString &link)
{
    // symlink refuses a name that is already taken, and the packages hold a copied member under
    // that name. The target is stored as given, so a relative one is resolved from the link's own
    // folder.
    QFile::remove(link);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ::chmod(QFile::encodeName(folder_.path()).constData(), 0755);  // reachable by "nobody"
        // The stub is installed for the whole process; the panels it displaces are kept for
        // TearDown to put back.
        previous_panels_ = platform::Panels::install(&panels_);
        LXAppDelegateInterface::set_shared(&delegate_);
        delegate_.set_document_controller(&documents_);
        documents_.setPackageIndexName(QStringLiteral("index.plist"));
        hooks_.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
            return LXKestroWindowController::create_window_controller();
        };
        // The cast crosses from one interface to another and yields null for a controller that
        // does not implement the second; that null would then be passed on as the current window
        // controller.
        hooks_.make_current = [this](platform::DocumentWindowController *made) {
            delegate_.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(made));
        };

        // Every setting is moved off its default, so a document that fell back to defaults would
        // show up when settings are compared. The object ends with SetUp; tests read the package
        // from disk.
        LXKestroDocument saved;
        change_every_setting(*saved.text_processing_config());
        saved.setString(QStringLiteral("Der _Hund_ bellt."));
        saved.saveToURL(path("Good.kestro"));
    }
    void TearDown() override
    {
        // Documents close first, while the delegate and the stub panels are still in place for
        // anything the closing asks of them.
        for (platform::Document *document : documents_.documents())
            document->close();
        // The delegate and the panels are members of this fixture, so the shared pointers to them
        // must be reset before it is destroyed.
        LXAppDelegateInterface::set_shared(nullptr);
        platform::Panels::install(previous_panels_);
    }

    QString path(const QString &name) const { return folder_.filePath(name); }

    FakePanels panels_;
    platform::Panels *previous_panels_ = nullptr;
    AppDelegate delegate_;
    platform::DocumentController documents_{LXKestroDocument::DOCUMENT_TYPE,
                                            [] { return std::make_unique<LXKestroDocument>(); }};
    platform::DocumentInteraction interaction_{documents_, LXKestroDocument::DOCUMENT_EXTENSION};
    LXDocumentWindowHooks hooks_;
    // Members are built in the order declared and destroyed in reverse, so this has to follow
    // hooks_, just as interaction_ has to follow documents_.
    LXDocumentWindowHooks::Installation installation_{hooks_};
    QTemporaryDir folder_;
};

struct BadPackage {
    const char *name;
    const char *message;  // a part of the message the user reads
    // Must create the package at the second path. The first is the test's folder, which gives
    // access to Good.kestro and room for files outside the package.
    std::function<void(const QString &folder, const QString &package)> make;
    bool unreadable = false;  // the members are unreadable: opened as a user other than root
};

// A copy of the good package to break.
void copy_good(const QString &folder, const QString &package)
{
    // QFile::copy creates no folders and does not overwrite, so the package folder has to exist
    // and the members must not.
    QDir().mkpath(package);
    for (const char *member : {"index.plist", "content.md"})
        ASSERT_TRUE(QFile::copy(folder + "/Good.kestro/" + member, package + u'/' + member));
}

}  // namespace

TEST_F(BadInputTest, OpeningABadPackageSaysWhyAndChangesNothing)
{
    // A document is open and changed: the failed opens must leave it as it is.
    panels_.to_open = {path("Good.kestro")};
    interaction_.openDocumentsFromPanel();
    ASSERT_EQ(documents_.documents().size(), 1u);
    auto *open = static_cast<LXKestroDocument *>(documents_.documents().front());
    // The edit makes the text differ from the saved one, so a reload from disk would be noticed as
    // well as a lost undo step or edited mark.
    open->replace_source_string(QStringLiteral("Geänderter Text"));
    const QVariantMap settings = settings_of(*open);
    const QString text = open->source_string();
    const int undo_steps = open->undoManager()->undoCount();
    ASSERT_TRUE(open->isDocumentEdited());
    ASSERT_TRUE(panels_.errors.isEmpty()) << panels_.errors.join(u'\n').toStdString();

    const QList<BadPackage> cases = {
        {"a folder that is no package", "it is a folder without index.plist and content.md",
         [](const QString &, const QString &package) {
             QDir().mkpath(package);
             write_file(package + "/notes.txt", "Einkaufsliste");
             write_file(package + "/photo.jpg", "\xFF\xD8\xFF\xE0");
         }},
        {"unreadable members", "index.plist: Permission denied",
         [](const QString &folder, const QString &package) {
             copy_good(folder, package);
             // Mode 0 does not stop root from reading, which is why this case sets the flag that
             // has it opened as another user.
             for (const char *member : {"/index.plist", "/content.md"})
                 ::chmod(QFile::encodeName(package + member).constData(), 0);
         },
         true},
        {"settings linked from another package", "index.plist is a link that leads out of the package",
         [](const QString &folder, const QString &package) {
             copy_good(folder, package);
             // The target is itself an intact settings file, so its content gives no reason to
             // refuse it; only where the link leads does.
             make_link(folder + "/Good.kestro/index.plist", package + "/index.plist");
         }},
        {"text linked from outside", "content.md is a link that leads out of the package",
         [](const QString &folder, const QString &package) {
             copy_good(folder, package);
             write_file(folder + "/outside.md", "Text von draußen");
             make_link("../outside.md", package + "/content.md");
         }},
        {"a 50 MB text", "the text is longer than the 524288 characters a document holds",
         [](const QString &folder, const QString &package) {
             copy_good(folder, package);
             const QByteArray line = "Ein sehr langer Text, Zeile für Zeile, fünfzig Megabyte lang.\n";
             // The size counts UTF-8 bytes: the line has 62 characters but 64 bytes. 50,000,000 /
             // 64 + 1 gives 781,251 lines, or 50,000,064 bytes and over 48 million characters.
             write_file(package + "/content.md", line.repeated(50'000'000 / line.size() + 1));
         }},
    };
    QSet<QString> messages;
    int n = 0;
    for (const BadPackage &bad : cases) {
        SCOPED_TRACE(bad.name);
        const QString package = path(QStringLiteral("Bad %1.kestro").arg(++n));
        bad.make(folder_.path(), package);
        // A failed assertion inside make only leaves the helper it stands in, so the test has to
        // stop here itself.
        if (HasFatalFailure())
            return;
        // Taken once the broken package exists, so the comparison covers that package, the earlier
        // ones and the good one.
        const QStringList disk_before = disk_state(folder_.path());
        panels_.to_open = {package};
        panels_.errors.clear();
        MessageCapture capture;
        {
            // Filled only for unreadable members, as && skips emplace otherwise. The block ends
            // the scope before the checks, so both disk listings are made with the same
            // permissions.
            std::optional<UnprivilegedScope> nobody;
            if (bad.unreadable && !nobody.emplace().active()) {
                ADD_FAILURE() << "cannot give up root's permissions here";
                continue;
            }
            interaction_.openDocumentsFromPanel();
        }

        // Has to be fatal: first() on an empty list is undefined.
        ASSERT_EQ(panels_.errors.size(), 1);
        const QString message = panels_.errors.first();
        EXPECT_TRUE(message.contains(QStringLiteral("“Bad %1.kestro”").arg(n))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(bad.message))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("No window was opened for it."))) << message.toStdString();
        messages.insert(message);
        EXPECT_EQ(capture.messages().size(), 1);

        EXPECT_EQ(documents_.documents(), std::vector<platform::Document *>{open});
        EXPECT_EQ(settings_of(*open), settings);
        EXPECT_EQ(open->source_string(), text);
        EXPECT_EQ(open->undoManager()->undoCount(), undo_steps);
        EXPECT_TRUE(open->isDocumentEdited());
        EXPECT_EQ(disk_state(folder_.path()), disk_before);
    }
    // A case that was skipped by continue adds no message, so this also shows that each case got
    // as far as its checks.
    EXPECT_EQ(messages.size(), cases.size());
}

// The Word export runs with a bundle whose template archive has every part but word/document.xml.
TEST_F(BadInputTest, WordExportWithATemplateWithoutItsDocumentPartSaysWhyAndWritesNothing)
{
    // The bundle of the export: the real one, its Word template replaced.
    const QString resources = path("resources");
    const QString real = platform::Bundle::main().resourcePath();
    ASSERT_FALSE(real.isEmpty());
    QDir().mkpath(resources + "/docx_templates");
    // The other resources are linked, but docx_templates is a real folder holding a copy. Linking
    // it too would make the deletion below change the real bundle's template.
    for (const QString &entry : QDir(real).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != QStringLiteral("docx_templates"))
            make_link(real + u'/' + entry, resources + u'/' + entry);
    }
    const QString bad_template = resources + "/docx_templates/template_02.zip";
    ASSERT_TRUE(QFile::copy(real + "/docx_templates/template_02.zip", bad_template));
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(bad_template).constData(), 0, &code);
    ASSERT_NE(archive, nullptr);
    const zip_int64_t part = zip_name_locate(archive, "word/document.xml", 0);
    // zip_name_locate returns -1 for a missing name, which must be caught before the conversion to
    // an unsigned index.
    ASSERT_GE(part, 0);
    ASSERT_EQ(zip_delete(archive, zip_uint64_t(part)), 0);
    // zip_delete only marks the entry; the archive on disk changes when it is closed, so this has
    // to succeed before the export starts.
    ASSERT_EQ(zip_close(archive), 0);

    const QString target_folder = path("out");
    QDir().mkpath(target_folder);
    const QString target = target_folder + "/exercise.docx";
    // With a file already at the target, an export that emptied, replaced or removed it before
    // failing would show in the disk comparison.
    write_file(target, "the export of last week");
    const QStringList disk_before = disk_state(folder_.path());

    QProcess exporter;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KESTRO_RESOURCES"), resources);
    // Lets Qt run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    exporter.setProcessEnvironment(environment);
    exporter.start(QStringLiteral(KESTRO_EXPORT_TOOL), {path("Good.kestro"), target});
    // Also false when the tool could not be started, not only after the two minutes have passed.
    ASSERT_TRUE(exporter.waitForFinished(120000));
    const QString error = QString::fromUtf8(exporter.readAllStandardError());
    EXPECT_EQ(exporter.exitCode(), 1) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("The Word file “%1” could not be written").arg(target)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("has no word/document.xml"))) << error.toStdString();
    // The listing spans the whole test folder, so a leftover temporary file beside the target
    // would count as a change too.
    EXPECT_EQ(disk_state(folder_.path()), disk_before);
}
