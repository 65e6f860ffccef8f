// What a person expects of a desktop program around its documents, on the program's own pieces:
// the save dialogs of the exports and of Save As propose the document's name with the format's
// extension; Escape and Ctrl+W close the help window; the program ends with its last document
// window, whatever help or chooser window is still open; the About box shows the program's icon
// and credits the treebanks the word-class models are trained on, in the program's language.

#include "document/lx_kestro_document.hpp"
#include "grabbed_picture.hpp"
#include "platform/app/qt_panels.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"
#include "shell/kestro_program.hpp"
#include "shell/lx_help_window.hpp"
#include "templating/lx_template_chooser.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>

namespace {

// Save dialogs that record what they propose and are cancelled.
class ProposalPanels : public platform::Panels {
public:
    QStringList proposed;  // "<proposed name> (<extension>)"

    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &suggested, const QString &extension) override
    {
        proposed << QStringLiteral("%1 (%2)").arg(suggested, extension);
        return {};
    }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::DontSave; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &, const QString &) override {}
    void showAbout(QWidget *) override {}
};

class DesktopHabitsTest : public testing::Test {
protected:
    DesktopHabitsTest() : former_panels_(platform::Panels::install(&panels_))
    {
        platform::Bundle::main().setLanguage(QStringLiteral("en"));
    }
    ~DesktopHabitsTest() override
    {
        for (platform::Document *document : program_.documents.documents())
            document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Panels::install(former_panels_);
        platform::Bundle::main().setLanguage({});
    }

    LXKestroDocument *new_document()
    {
        program_.interaction.newDocument();
        return dynamic_cast<LXKestroDocument *>(program_.documents.documents().back());
    }
    static LXEditorWindow *window_of(LXKestroDocument *document)
    {
        return dynamic_cast<LXKestroWindowController *>(document->window_controller())->window();
    }

    ProposalPanels panels_;
    platform::Panels *former_panels_;
    KestroProgram program_;
};

// Runs the event loop, in which `act` runs first; true when the program ends (the loop is quit by
// Qt, as when the last window closes) within a second, false when it goes on running.
bool program_ends_after(const std::function<void()> &act)
{
    constexpr int still_running = 1;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(still_running); });
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, act);
    start.start(0);
    guard.start(1000);
    return QCoreApplication::exec() != still_running;
}

// --- Save dialogs --------------------------------------------------------------------------------

TEST_F(DesktopHabitsTest, SaveDialogsProposeTheDocumentsNameWithTheFormatsExtension)
{
    QTemporaryDir folder;
    LXKestroDocument *untitled = new_document();
    LXKestroDocument *letter = new_document();
    const QString package = folder.filePath(QStringLiteral("Letter.kestro"));
    letter->saveToURL(package);
    const QString beside = QDir(folder.path()).canonicalPath() + u'/';
    ASSERT_EQ(untitled->displayName(), QStringLiteral("Untitled"));

    const struct {
        const char *command;
        LXKestroDocument *document;
        QString proposed;
    } cases[] = {
        {"exportRTF:", untitled, QStringLiteral("Untitled.rtf (rtf)")},
        {"export_docx", untitled, QStringLiteral("Untitled.docx (docx)")},
        {"saveDocumentAs:", untitled, QStringLiteral("Untitled.kestro (kestro)")},
        // A saved document's files are proposed beside its package.
        {"exportRTF:", letter, beside + QStringLiteral("Letter.rtf (rtf)")},
        {"export_docx", letter, beside + QStringLiteral("Letter.docx (docx)")},
        {"saveDocumentAs:", letter, beside + QStringLiteral("Letter.kestro (kestro)")},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.command);
        panels_.proposed.clear();
        // As the File menu sends it: along the responder chain of the document's window.
        ASSERT_TRUE(
            platform::sendActionAlongChain(QString::fromLatin1(test.command), nullptr, window_of(test.document)));
        EXPECT_THAT(panels_.proposed, testing::ElementsAre(test.proposed));
    }
}

// --- The help window ----------------------------------------------------------------------------

TEST_F(DesktopHabitsTest, EscapeAndCtrlWCloseTheHelpWindow)
{
    const std::pair<const char *, QKeyCombination> keys[] = {
        {"Escape", QKeyCombination(Qt::Key_Escape)},
        {"Ctrl+W", QKeyCombination(Qt::ControlModifier, Qt::Key_W)},
    };
    for (const auto &[name, key] : keys) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(program_.delegate.open_help_url(nullptr));
        LXHelpWindow *help = program_.delegate.help_window();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(help->isVisible());
    }
}

// --- The end of the program ---------------------------------------------------------------------

TEST_F(DesktopHabitsTest, TheProgramEndsWithItsLastDocumentWindow)
{
    const struct {
        const char *name;
        bool help;
        bool chooser;
        bool second_document;
        bool ends;
    } cases[] = {
        {"help open", true, false, false, true},
        {"template chooser open", false, true, false, true},
        {"both open", true, true, false, true},
        {"another document window open", true, false, true, false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        LXKestroDocument *document = new_document();
        LXKestroDocument *other = test.second_document ? new_document() : nullptr;
        if (test.help)
            ASSERT_TRUE(program_.delegate.open_help_url(nullptr));
        if (test.chooser)
            program_.delegate.open_template_window();

        const QPointer<LXKestroDocument> watched(document);
        EXPECT_EQ(program_ends_after([&] { window_of(document)->close(); }), test.ends);
        // Closing the window closes its document, which may be gone already.
        EXPECT_TRUE(!watched || watched->isClosed());

        if (other)
            other->close();
        program_.delegate.help_window()->hide();
        program_.delegate.template_window()->window()->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// --- The About box ------------------------------------------------------------------------------

TEST_F(DesktopHabitsTest, TheAboutBoxShowsTheIconAndCreditsTheTreebanks)
{
    const struct {
        const char *language;
        QStringList credits;
    } languages[] = {
        {"en", {"Universal Dependencies", "UD English EWT", "UD German GSD", "CC BY-SA 4.0", "Word classes"}},
        {"de", {"Universal Dependencies", "UD English EWT", "UD German GSD", "CC BY-SA 4.0", "Wortarten"}},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        platform::Bundle::main().setLanguage(QString::fromLatin1(language.language));
        QString credits;
        QImage icon;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            watch.stop();
            credits = box->informativeText();
            icon = box->iconPixmap().toImage();
            picture::grab(box, QStringLiteral("about_%1").arg(QString::fromLatin1(language.language)));
            box->accept();
        });
        watch.start(5);
        platform::QtPanels().showAbout(nullptr);

        for (const QString &credit : language.credits)
            EXPECT_THAT(credits.toStdString(), testing::HasSubstr(credit.toStdString()));
        ASSERT_FALSE(icon.isNull()) << "no icon";
        EXPECT_EQ(icon.width(), platform::QtPanels::ABOUT_ICON_SIZE);
        // The program's icon, not Qt's information sign: the gap's orange stroke is in it.
        bool orange = false;
        for (int y = 0; y < icon.height() && !orange; ++y) {
            for (int x = 0; x < icon.width() && !orange; ++x) {
                const QColor colour = icon.pixelColor(x, y);
                orange = colour.alpha() > 200 && std::abs(colour.red() - 0xd9) < 12 &&
                         std::abs(colour.green() - 0x82) < 12 && std::abs(colour.blue() - 0x2b) < 12;
            }
        }
        EXPECT_TRUE(orange);
    }
}

}  // namespace
