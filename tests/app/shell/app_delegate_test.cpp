/*
 * Exercises the application delegate without a real editor window: a fixture pairs it with a
 * document and a stub controller, and the tests watch what it does as that pair comes and goes.
 * The recorded window controller is the shared state; it decides which commands validate, and
 * invoking a window command without it must be harmless. Tests that replace process-wide settings,
 * such as the application delegate or the main bundle's language, put them back before they end.
 * Help, contact address, template chooser and file reading are checked on their own, with a
 * recording opener in place of the browser and temporary files on disk.
 */
#include "document/lx_kestro_document.hpp"
#include "info_bundle.hpp"
#include "message_capture.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/document_controller.hpp"
#include "shell/app_delegate.hpp"
#include "shell/lx_help_window.hpp"
#include "templating/lx_template_chooser.hpp"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <gmock/gmock.h>

namespace {

// A window controller of one document, and nothing more.
class FakeWindowController : public QObject, public LXWindowControllerInterface {
public:
    explicit FakeWindowController(LXKestroDocument *document) : document_(document) {}
    LXDocumentInterface *document() const override { return document_; }
    LXViewMode current_view_mode() override { return LXViewMode::Source; }
    void regenerate_preview() override {}

private:
    // Borrowed, not owned. QPointer turns null when the document is destroyed, so document() then
    // returns null instead of a dangling pointer while the controller lives on.
    QPointer<LXKestroDocument> document_;
};

// Members are destroyed in reverse order: the controller, then the document, then the delegate.
// The delegate therefore outlives both objects it may have on record, so keep it declared first.
class AppDelegateTest : public testing::Test {
protected:
    AppDelegate delegate;
    LXKestroDocument document;
    FakeWindowController controller{&document};
};

// --- The registry ----------------------------------------------------------------------------

TEST_F(AppDelegateTest, RegistryFollowsTheLastRecordedController)
{
    // Both getters are used in this test on purpose: current_window_controller() and
    // window_controller() must answer from the same record.
    EXPECT_EQ(delegate.current_window_controller(), nullptr);
    delegate.set_current_window_controller(&controller);
    EXPECT_EQ(delegate.window_controller(), &controller);

    // These two locals die before the fixture's delegate does. The record is set back to null
    // below, while they still exist.
    LXKestroDocument other_document;
    FakeWindowController other(&other_document);
    delegate.set_current_window_controller(&other);
    EXPECT_EQ(delegate.current_window_controller(), &other);
    // The former document closing does not clear the newer record.
    document.close();
    EXPECT_EQ(delegate.current_window_controller(), &other);
    delegate.set_current_window_controller(nullptr);
    EXPECT_EQ(delegate.current_window_controller(), nullptr);
}

// The record ends with its document and with its controller, whichever goes first.
TEST_F(AppDelegateTest, RegistryIsClearedWhenItsDocumentClosesOrGoes)
{
    // Each ending receives both owning pointers, so one table can close the document, destroy it
    // or destroy the controller. The unnamed parameter is the one that the ending leaves alone.
    const std::vector<std::pair<const char *, std::function<void(std::unique_ptr<LXKestroDocument> &,
                                                                 std::unique_ptr<FakeWindowController> &)>>>
        endings = {
            {"document closed", [](auto &doc, auto &) { doc->close(); }},
            {"document destroyed", [](auto &doc, auto &) { doc.reset(); }},
            {"controller destroyed", [](auto &, auto &window) { window.reset(); }},
        };
    for (const auto &[name, end] : endings) {
        SCOPED_TRACE(name);
        auto doc = std::make_unique<LXKestroDocument>();
        // Declared after doc, so it is destroyed first when a round ends normally. In the
        // "document destroyed" round it outlives its document, and its document() is null by then.
        auto window = std::make_unique<FakeWindowController>(doc.get());
        delegate.set_current_window_controller(window.get());
        ASSERT_EQ(delegate.current_window_controller(), window.get());
        end(doc, window);
        EXPECT_EQ(delegate.current_window_controller(), nullptr);
        // Command validation must follow the cleared record too, not just the getter.
        EXPECT_FALSE(delegate.validateAction(QStringLiteral("show_nth_test")));
    }
}

// With no current window every reader of the registry does nothing and says nothing.
TEST_F(AppDelegateTest, ReadersDoNothingWithoutACurrentWindow)
{
    // The empty record is reached by recording a window and closing its document, so a delegate
    // that kept a stale pointer would be caught here rather than one that never had a window.
    delegate.set_current_window_controller(&controller);
    document.close();
    // Starts after the close, so the count at the end covers just what the loop below causes.
    MessageCapture capture;
    const QStringList readers = {"show_nth_test",
                                 "show_tagger",
                                 "show_ctest",
                                 "show_gap_setup",
                                 "show_hint_setup",
                                 "show_task_setup",
                                 "add_debug_text",
                                 "add_debug_text_de",
                                 "add_debug_text_en",
                                 "add_docu_text",
                                 "add_numbered_debug_text",
                                 "add_paragraphs_debug_text",
                                 "add_mc_debug_text",
                                 "debugLogCaretPosition",
                                 "debug_src_text_view"};
    for (const QString &selector : readers) {
        SCOPED_TRACE(selector.toStdString());
        EXPECT_FALSE(delegate.validateAction(selector));
        // True here means that a method of this name without arguments was found and called; it
        // does not tell whether the command did anything. A misspelt or non-invokable name fails.
        EXPECT_TRUE(QMetaObject::invokeMethod(&delegate, qPrintable(selector)));
    }
    EXPECT_TRUE(capture.messages().isEmpty()) << capture.joined().toStdString();
    // The commands of the application stay possible.
    EXPECT_TRUE(delegate.validateAction(QStringLiteral("open_template_window")));
    // The trailing colon belongs to the name of a command that takes a sender; open_help_url is
    // called with one argument elsewhere in these tests.
    EXPECT_TRUE(delegate.validateAction(QStringLiteral("open_help_url:")));
}

// As the last responder, the delegate enables the commands that need a window only while there is one.
TEST_F(AppDelegateTest, WindowCommandsAreEnabledOnlyWithACurrentWindow)
{
    // This registration is process-wide and the delegate dies with the fixture, so the last line
    // must undo it. The checks between are EXPECT, which do not leave the test early and skip that
    // line.
    platform::setApplicationDelegate(&delegate);
    EXPECT_FALSE(platform::canPerformAction(QStringLiteral("show_gap_setup")));
    EXPECT_FALSE(platform::canPerformAction(QStringLiteral("add_numbered_debug_text")));
    EXPECT_TRUE(platform::canPerformAction(QStringLiteral("open_template_window")));
    EXPECT_TRUE(platform::canPerformAction(QStringLiteral("open_help_url:")));
    delegate.set_current_window_controller(&controller);
    EXPECT_TRUE(platform::canPerformAction(QStringLiteral("show_gap_setup")));
    EXPECT_TRUE(platform::canPerformAction(QStringLiteral("add_numbered_debug_text")));
    document.close();
    EXPECT_FALSE(platform::canPerformAction(QStringLiteral("show_gap_setup")));
    platform::setApplicationDelegate(nullptr);
}

// The count goes 0, 2, 0. The inner block destroys the document controller while the delegate
// still has it set, so the delegate has to notice that end and fall back to zero instead of asking
// a dead object.
TEST_F(AppDelegateTest, CountsTheDocumentsOfItsDocumentController)
{
    EXPECT_EQ(delegate.number_of_open_documents(), 0);
    {
        platform::DocumentController documents(QStringLiteral("Kestro text"),
                                               [] { return std::make_unique<LXKestroDocument>(); });
        documents.openUntitledDocument(false);
        documents.openUntitledDocument(false);
        delegate.set_document_controller(&documents);
        EXPECT_EQ(delegate.number_of_open_documents(), 2);
    }
    EXPECT_EQ(delegate.number_of_open_documents(), 0);
}

// --- Help and contact pages --------------------------------------------------------------------

// Help shows the manual shipped with the program in a window of its own, in the language of the
// program's texts; nothing goes to the browser. The window is made once.
TEST_F(AppDelegateTest, HelpShowsTheShippedManualInTheProgramsLanguage)
{
    QList<QUrl> opened;
    // Records the address and reports success, so no browser starts. It captures a local list by
    // reference and stays installed in the delegate, so it must not be called once the test body
    // has ended.
    delegate.set_url_opener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // French has no manual of its own here and expects the English one. The German strings hold
    // non-ASCII letters, which is why titles and headings are read as UTF-8 below.
    const struct {
        const char *language;
        const char *file;
        const char *title;
        const char *heading;
    } cases[] = {{"en", "manual_en.html", "Kestro Help", "Writing gaps"},
                 {"de", "manual_de.html", "Kestro-Hilfe", "Lücken schreiben"},
                 {"fr", "manual_en.html", "Kestro Help", "Writing gaps"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        platform::Bundle::main().setLanguage(QString::fromLatin1(c.language));
        EXPECT_TRUE(delegate.validateAction(QStringLiteral("open_help_url:")));
        EXPECT_TRUE(delegate.open_help_url(nullptr));
        // Fetched again in every round: the language has changed since the last one, so page,
        // title and text must have followed it even though the window may already be open.
        LXHelpWindow *window = delegate.help_window();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->source().fileName(), QString::fromLatin1(c.file));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(window->toPlainText().contains(QString::fromUtf8(c.heading)));
    }
    // The main bundle is shared by the whole process; without this the last language of the loop
    // would leak into later tests.
    platform::Bundle::main().setLanguage({});
    EXPECT_TRUE(opened.isEmpty());
}

// Contact support is there, disabled, until a real address is set: none is shipped, and one of the
// reserved example domains is a placeholder.
TEST_F(AppDelegateTest, ContactSupportNeedsARealAddress)
{
    QList<QUrl> opened;
    delegate.set_url_opener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // With no address the command is refused twice: validation says no, and a direct call returns
    // false without reaching the opener.
    EXPECT_FALSE(delegate.validateAction(QStringLiteral("open_contact_url:")));
    EXPECT_FALSE(delegate.open_contact_url(nullptr));
    EXPECT_TRUE(opened.isEmpty());

    // The refused rows cover a subdomain of a reserved domain, a host in capitals and text that is
    // no address. QUrl keeps the domain of a mailto address in its path, not its host, so a test
    // of the host alone would let the school.test row through.
    const struct {
        const char *info;
        const char *address;  // empty: none
    } cases[] = {
        {"", ""},
        {"LXContactURL=\n", ""},
        {"LXContactURL=https://kestro.example.org/contact\n", ""},
        {"LXContactURL=https://www.EXAMPLE.com/\n", ""},
        {"LXContactURL=mailto:help@school.test\n", ""},
        {"LXContactURL=no address\n", ""},
        {"LXContactURL=https://kestro.org/contact\n", "https://kestro.org/contact"},
        {"LXContactURL=mailto:help@kestro.org\n", "mailto:help@kestro.org"},
    };
    for (const auto &c : cases) {
        // The address is read from the bundle passed in, so each row brings its own settings and
        // the program's real bundle is not touched.
        const InfoBundle bundle(QString::fromLatin1(c.info));
        EXPECT_EQ(AppDelegate::contact_url(bundle.bundle()), QUrl(QString::fromLatin1(c.address))) << c.info;
    }
}

// --- Template chooser --------------------------------------------------------------------------

TEST_F(AppDelegateTest, TemplateChooserIsMadeOnceAndShownAgain)
{
    // Asking whether the chooser exists must not create it. The first template_window() call does,
    // and leaves it hidden until open_template_window() shows it.
    EXPECT_FALSE(delegate.has_template_window());
    LXTemplateChooser *chooser = delegate.template_window();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->window()->isVisible());
    EXPECT_EQ(delegate.template_window(), chooser);

    delegate.open_template_window();
    EXPECT_TRUE(chooser->window()->isVisible());
    EXPECT_EQ(chooser->window()->windowTitle(), QStringLiteral("Choose a template…"));
    EXPECT_TRUE(chooser->open_button()->isEnabled());  // the first template chosen

    // Closing must only hide the window: the chooser and its window are used again through the
    // same pointer below, which would dangle if closing deleted them.
    chooser->window()->close();
    delegate.open_template_window();
    EXPECT_EQ(delegate.template_window(), chooser);
    EXPECT_TRUE(chooser->window()->isVisible());
    chooser->window()->close();
}

// --- Reading files -----------------------------------------------------------------------------

TEST(AppDelegateReadTest, ReadsWholeUtf8FilesAndTellsEveryFailureInOneLine)
{
    QTemporaryDir dir;
    // Returns the full path for use in the table. The QFile is closed by its destructor on return,
    // so the bytes are on disk before read_to_s opens the file.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // The third field is nullopt where reading must fail. An empty file is a success with no
    // characters, and line ends such as \r\n come back unchanged. The Latin-1 bytes FC DF are not
    // valid UTF-8; that literal is split because the following e would otherwise be taken as
    // another hex digit.
    const std::vector<std::tuple<const char *, QString, std::optional<QString>>> cases = {
        {"plain", write("abc.txt", "abc"), QStringLiteral("abc")},
        {"empty", write("empty.txt", ""), QString()},
        {"umlauts and lines", write("de.txt", "Grüße\r\naus der Fähre\n"), QStringLiteral("Grüße\r\naus der Fähre\n")},
        {"missing", dir.filePath("missing.txt"), std::nullopt},
        {"folder", dir.path(), std::nullopt},
        {"not UTF-8",
         write("latin1.txt", "Gr\xfc\xdf"
                             "e"),
         std::nullopt},
    };
    for (const auto &[name, path, text] : cases) {
        SCOPED_TRACE(name);
        MessageCapture capture;
        const std::optional<QString> read = AppDelegate::read_to_s(path);
        EXPECT_EQ(read, text);
        // Asks whether a text is expected at all, not whether it has characters, so the empty file
        // belongs to the silent branch.
        if (text) {
            EXPECT_TRUE(capture.messages().isEmpty());
        } else {
            // Fatal, because front() below needs at least one message.
            ASSERT_EQ(capture.messages().size(), 1);
            EXPECT_THAT(capture.messages().front().toStdString(), testing::HasSubstr(path.toStdString()));
            EXPECT_FALSE(capture.messages().front().contains(u'\n'));
            EXPECT_EQ(capture.categories().front(), QStringLiteral("kestro"));
        }
    }
}

}  // namespace
