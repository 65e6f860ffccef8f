/*
 * Checks how an action, named by a selector string, finds the object that performs it: the focus
 * widget comes first, then its ancestors up to the window, the objects linked with
 * setNextResponder(), and last the application and its delegate. ResponderChainTest builds such a
 * chain out of Recorder objects that write to one shared log, so a test can read there who acted.
 * The StandardActions tests use plain Qt widgets and check which edit and window commands are
 * enabled and what sending them does. Focus decides where a chain starts, and the clipboard is
 * state that outlives a single test.
 */
#include "platform/app/action_dispatch.hpp"
#include "platform/app/event_boundary.hpp"
#include "platform/app/responder_chain.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A responder that answers the selectors it is given, logs what it performs and refuses (as a
// validator) the selectors it is told to.
class Recorder : public QObject, public platform::ActionResponder, public platform::ActionValidator {
public:
    // The log is borrowed. Several recorders append to the same list, so its order is the order in
    // which they acted.
    Recorder(QString name, QStringList *log, QObject *parent = nullptr)
        : QObject(parent), name_(std::move(name)), log_(log)
    {
        setObjectName(name_);
    }
    // Decides both answersAction() and performAction(); a selector missing here is left to the
    // next responder.
    QSet<QString> answers;
    // Consulted by validateAction() alone: a refused selector that is sent here anyway is still
    // performed.
    QSet<QString> refused;
    QObject *lastSender = nullptr;

    bool answersAction(const QString &selector) const override { return answers.contains(selector); }
    bool performAction(const QString &selector, QObject *sender) override
    {
        if (!answers.contains(selector))
            return false;
        // Reached only when "fail:" is also in answers, because that check comes first. The throw
        // leaves the log and lastSender as they were.
        if (selector == QLatin1String("fail:"))
            throw std::runtime_error("the gaps could not be removed");
        log_->append(name_ + " " + selector);
        lastSender = sender;
        return true;
    }
    bool validateAction(const QString &selector) const override { return !refused.contains(selector); }

private:
    QString name_;
    QStringList *log_;
};

// A responder that performs but never says what it answers (as most views do for their own
// notifications): it must not count as answering everything.
class Silent : public QObject, public platform::ActionResponder {
public:
    int performed = 0;
    bool performAction(const QString &selector, QObject *) override
    {
        if (selector != QLatin1String("silent:"))
            return false;
        ++performed;
        return true;
    }
};

// Turns a chain into a list of names that can be compared. The application is recognised by its
// address, so the result does not depend on its object name.
QStringList names(const QList<QObject *> &chain)
{
    QStringList result;
    for (QObject *object : chain)
        result.append(object == qApp ? QStringLiteral("app") : object->objectName());
    return result;
}

// Builds the chain editor, container, window, controller, document, application, delegate. The
// widgets and the application are Qt objects that get a Recorder as an extension, while the
// controller, document and delegate are Recorders themselves. An extension is no entry of its own
// in the chain; it answers for the object it is installed on.
class ResponderChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QMainWindow>();
        window->setObjectName("window");
        auto *container = new QWidget;
        container->setObjectName("container");
        auto *layout = new QVBoxLayout(container);
        editor = new QPlainTextEdit;
        editor->setObjectName("editor");
        layout->addWidget(editor);
        window->setCentralWidget(container);
        this->container = container;

        // Each recorder is a child of the object it extends, so those on widgets are deleted with
        // them. The one on qApp would outlive the test, which is why TearDown() deletes it.
        const auto extend = [this](QObject *object, const QString &name) {
            auto *recorder = new Recorder(name, &log, object);
            platform::installActionExtension(object, recorder);
            return recorder;
        };
        editorActions = extend(editor, "editor ext");
        containerActions = extend(container, "container ext");
        windowActions = extend(window.get(), "window ext");
        appActions = extend(qApp, "app ext");
        controller = std::make_unique<Recorder>("controller", &log);
        document = std::make_unique<Recorder>("document", &log);
        delegate = std::make_unique<Recorder>("delegate", &log);
        // Two links are enough: window to controller and controller to document. The application
        // and its delegate follow without one.
        platform::setNextResponder(window.get(), controller.get());
        platform::setNextResponder(controller.get(), document.get());
        platform::setApplicationDelegate(delegate.get());
        // The window is not shown, but Qt remembers which child asked for the focus, and
        // window->focusWidget() returns it.
        editor->setFocus();
    }
    void TearDown() override
    {
        // The application outlives the test, so its extension and delegate would leak into the
        // next one. The extension is uninstalled before its recorder is deleted, so that qApp is
        // not left referring to a deleted object.
        platform::installActionExtension(qApp, nullptr);
        delete appActions;
        platform::setApplicationDelegate(nullptr);
    }

    // Declared first and therefore destroyed last, since the recorders hold a pointer to it.
    QStringList log;
    std::unique_ptr<QMainWindow> window;
    QWidget *container = nullptr;
    QPlainTextEdit *editor = nullptr;
    Recorder *editorActions = nullptr;
    Recorder *containerActions = nullptr;
    Recorder *windowActions = nullptr;
    Recorder *appActions = nullptr;
    std::unique_ptr<Recorder> controller;
    std::unique_ptr<Recorder> document;
    std::unique_ptr<Recorder> delegate;
};

}  // namespace

TEST_F(ResponderChainTest, AnActionGoesToTheFirstObjectOfTheChainThatAnswersIt)
{
    ASSERT_EQ(window->focusWidget(), editor);
    EXPECT_EQ(names(platform::responderChain(window.get())),
              (QStringList{"editor", "container", "window", "controller", "document", "app", "delegate"}));

    // Everyone answers "probe:"; each in turn stops answering, and the next one gets it.
    const QList<Recorder *> order{editorActions,  containerActions, windowActions, controller.get(),
                                  document.get(), appActions,       delegate.get()};
    for (Recorder *recorder : order)
        recorder->answers.insert("probe:");
    QObject sender;
    for (Recorder *recorder : order) {
        log.clear();
        EXPECT_TRUE(platform::canPerformAction("probe:", window.get()));
        EXPECT_TRUE(platform::sendActionAlongChain("probe:", &sender, window.get()));
        EXPECT_EQ(log, QStringList{recorder->objectName() + " probe:"});
        EXPECT_EQ(recorder->lastSender, &sender);
        // Takes this recorder out of the running. After the first round "editor ext" answers
        // nothing, so the second round has to log "container ext probe:".
        recorder->answers.clear();
    }
    // By now nobody answers: the action is disabled, the send fails and there is no target.
    log.clear();
    EXPECT_FALSE(platform::canPerformAction("probe:", window.get()));
    EXPECT_FALSE(platform::sendActionAlongChain("probe:", &sender, window.get()));
    EXPECT_EQ(platform::targetForAction("probe:", window.get()), nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ResponderChainTest, AWindowWithoutFocusStartsAtTheWindowAndNoWindowAtTheApplication)
{
    QMainWindow bare;
    bare.setObjectName("bare");
    // No child of this window has asked for the focus, so the chain starts at the window itself.
    // The document comes along through the controller's own link.
    platform::setNextResponder(&bare, controller.get());
    EXPECT_EQ(names(platform::responderChain(&bare)),
              (QStringList{"bare", "controller", "document", "app", "delegate"}));

    // A widget names its window's chain.
    EXPECT_EQ(platform::responderChain(container).first(), editor);

    // No window has been shown, so none is active, and a call without a window has only the
    // application to start from.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(names(platform::responderChain()), (QStringList{"app", "delegate"}));
    delegate->answers.insert("open_help_url:");
    controller->answers.insert("add_gap");
    EXPECT_EQ(platform::targetForAction("open_help_url:"), delegate.get());
    // The controller answers this selector but is reached through a window, so the chain of
    // application and delegate does not meet it.
    EXPECT_FALSE(platform::canPerformAction("add_gap"));
    EXPECT_TRUE(platform::sendActionAlongChain("open_help_url:", nullptr));
    EXPECT_EQ(log, QStringList{"delegate open_help_url:"});

    // A view between the focus widget and the window is followed by what is linked after it.
    Recorder viewController("view controller", &log);
    // The linked object comes directly after the container and before the container's parent. The
    // link adds an entry without cutting off the window.
    platform::setNextResponder(container, &viewController);
    EXPECT_EQ(names(platform::responderChain(window.get())).mid(0, 4),
              (QStringList{"editor", "container", "view controller", "window"}));
}

TEST_F(ResponderChainTest, TheFirstAnsweringObjectValidatesAndSilentRespondersAreTriedOnlyBySending)
{
    controller->answers.insert("undo:");
    document->answers.insert("undo:");
    EXPECT_TRUE(platform::canPerformAction("undo:", window.get()));
    // The controller answers first; its refusal disables the item, though the document would allow it.
    controller->refused.insert("undo:");
    EXPECT_FALSE(platform::canPerformAction("undo:", window.get()));
    EXPECT_EQ(platform::targetForAction("undo:", window.get()), controller.get());

    // An extension that performs without saying what it answers enables nothing, yet is reached.
    auto *silent = new Silent;
    // Makes the controller the owner; being installed as its extension is a separate step.
    silent->setParent(controller.get());
    platform::installActionExtension(controller.get(), silent);
    EXPECT_FALSE(platform::respondsToAction(controller.get(), "silent:"));
    EXPECT_FALSE(platform::canPerformAction("silent:", window.get()));
    // Enabling goes by what a responder says it answers, while sending tries performAction()
    // itself. So "silent:" is disabled and yet performed once.
    EXPECT_TRUE(platform::sendActionAlongChain("silent:", nullptr, window.get()));
    EXPECT_EQ(silent->performed, 1);
    // The controller's own answers still count behind the extension.
    EXPECT_EQ(platform::targetForAction("undo:", window.get()), controller.get());

    // An exception stops at the boundary: reported, the send counts as failed.
    QStringList reports;
    // The former reporter is kept so that it can be put back at the end; otherwise the lambda
    // would stay installed with a reference to the local list.
    const auto former = platform::EventBoundary::setReporter(
        [&reports](const QString &action, const QString &message) { reports.append(action + ": " + message); });
    document->answers.insert("fail:");
    EXPECT_FALSE(platform::sendActionAlongChain("fail:", nullptr, window.get()));
    // The double colon is the selector's own colon followed by the ": " that the lambda adds.
    EXPECT_EQ(reports, QStringList{"fail:: the gaps could not be removed"});
    platform::EventBoundary::setReporter(former);
}

TEST_F(ResponderChainTest, ADestroyedNextResponderEndsTheChain)
{
    // The document still exists, but it was linked only through the controller, so it leaves the
    // chain as well.
    controller.reset();
    EXPECT_EQ(names(platform::responderChain(window.get())),
              (QStringList{"editor", "container", "window", "app", "delegate"}));
    // The delegate is destroyed without being unset first; the application must then report none
    // and become the last entry.
    delegate.reset();
    EXPECT_EQ(platform::applicationDelegate(), nullptr);
    EXPECT_EQ(names(platform::responderChain(window.get())).last(), "app");
    // Removing a link.
    platform::setNextResponder(window.get(), document.get());
    EXPECT_EQ(platform::nextResponder(window.get()), document.get());
    platform::setNextResponder(window.get(), nullptr);
    EXPECT_EQ(platform::nextResponder(window.get()), nullptr);
}

// The text widgets' own edit commands, validated by selection, editability and the clipboard.
TEST(StandardActions, TextWidgetsAnswerTheEditCommandsWhenTheyCanAct)
{
    // The three classes share no base class with these accessors, so each entry brings its own.
    // The static casts hold because an entry's functions are given only the widget that its own
    // make returned.
    struct Kind {
        const char *name;
        std::function<QWidget *(QWidget *)> make;
        std::function<QString(QWidget *)> text;
        std::function<void(QWidget *, bool)> setReadOnly;
    };
    const Kind kinds[] = {
        {"QPlainTextEdit", [](QWidget *parent) { return new QPlainTextEdit("hello world", parent); },
         [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->toPlainText(); },
         [](QWidget *w, bool on) { static_cast<QPlainTextEdit *>(w)->setReadOnly(on); }},
        {"QTextEdit", [](QWidget *parent) { return new QTextEdit("hello world", parent); },
         [](QWidget *w) { return static_cast<QTextEdit *>(w)->toPlainText(); },
         [](QWidget *w, bool on) { static_cast<QTextEdit *>(w)->setReadOnly(on); }},
        {"QLineEdit", [](QWidget *parent) { return new QLineEdit("hello world", parent); },
         [](QWidget *w) { return static_cast<QLineEdit *>(w)->text(); },
         [](QWidget *w, bool on) { static_cast<QLineEdit *>(w)->setReadOnly(on); }},
    };
    // The order counts: enabled() keeps it, and the expectations compare whole lists, one of them
    // with this list itself.
    const QStringList selectors{"cut:", "copy:", "paste:", "pasteAsPlainText:", "delete:", "selectAll:"};
    const auto enabled = [&selectors](QWidget *window) {
        QStringList on;
        for (const QString &selector : selectors) {
            if (platform::canPerformAction(selector, window))
                on.append(selector);
        }
        return on;
    };

    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        QMainWindow window;
        QWidget *text = kind.make(&window);
        window.setCentralWidget(text);
        text->setFocus();
        // A selection would enable the cut, copy and delete commands, so the line edit must start
        // without one.
        if (auto *line = qobject_cast<QLineEdit *>(text))
            line->deselect();
        // The round before leaves "hello world" on the clipboard, which would enable the paste
        // commands too early.
        QGuiApplication::clipboard()->clear();

        EXPECT_EQ(enabled(&window), QStringList{"selectAll:"});
        QGuiApplication::clipboard()->setText("pasted");
        EXPECT_EQ(enabled(&window), (QStringList{"paste:", "pasteAsPlainText:", "selectAll:"}));

        EXPECT_TRUE(platform::sendActionAlongChain("selectAll:", nullptr, &window));
        EXPECT_EQ(enabled(&window), selectors);
        // Read-only takes away the commands that change the text. The selection stays, so "copy:"
        // remains enabled.
        kind.setReadOnly(text, true);
        EXPECT_EQ(enabled(&window), (QStringList{"copy:", "selectAll:"}));
        kind.setReadOnly(text, false);

        // Copying keeps the selection, which "delete:" then removes, and "paste:" brings the text
        // back from the clipboard: "hello world", then "", then "hello world" again.
        EXPECT_TRUE(platform::sendActionAlongChain("copy:", nullptr, &window));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello world");
        EXPECT_TRUE(platform::sendActionAlongChain("delete:", nullptr, &window));
        EXPECT_EQ(kind.text(text), "");
        EXPECT_TRUE(platform::sendActionAlongChain("paste:", nullptr, &window));
        EXPECT_EQ(kind.text(text), "hello world");
        // Pasted text is not selected, so cutting needs a new selection.
        platform::sendActionAlongChain("selectAll:", nullptr, &window);
        EXPECT_TRUE(platform::sendActionAlongChain("cut:", nullptr, &window));
        EXPECT_EQ(kind.text(text), "");
        EXPECT_TRUE(platform::sendActionAlongChain("pasteAsPlainText:", nullptr, &window));
        EXPECT_EQ(kind.text(text), "hello world");
    }

    // A password field gives its text to nobody.
    QMainWindow window;
    auto *password = new QLineEdit("secret");
    password->setEchoMode(QLineEdit::Password);
    window.setCentralWidget(password);
    password->setFocus();
    // With text selected, it is the echo mode that refuses copy and cut. Deleting stays possible,
    // as it puts nothing on the clipboard.
    password->selectAll();
    EXPECT_FALSE(platform::canPerformAction("copy:", &window));
    EXPECT_FALSE(platform::canPerformAction("cut:", &window));
    EXPECT_TRUE(platform::canPerformAction("delete:", &window));
}

TEST(StandardActions, PasteAsPlainTextDropsTheFormatting)
{
    QMainWindow window;
    auto *rich = new QTextEdit;
    window.setCentralWidget(rich);
    rich->setFocus();
    // The clipboard takes ownership of this object. It offers the same word as HTML and as plain
    // text, so that the two paste commands can differ in what they take.
    auto *data = new QMimeData;
    data->setHtml("<b>bold</b>");
    data->setText("bold");
    QGuiApplication::clipboard()->setMimeData(data);

    EXPECT_TRUE(platform::sendActionAlongChain("pasteAsPlainText:", nullptr, &window));
    EXPECT_EQ(rich->toPlainText(), "bold");
    QTextCursor cursor(rich->document());
    // charFormat() describes the character before the cursor: at position 2 of "bold" that is the
    // "o", inside the word.
    cursor.setPosition(2);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);

    // The clipboard still holds both forms, so the same data now has to arrive in bold.
    rich->clear();
    EXPECT_TRUE(platform::sendActionAlongChain("paste:", nullptr, &window));
    cursor = QTextCursor(rich->document());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

// With nothing on the clipboard the data has no format, which Qt's own insertion into a text edit
// cannot take: a paste brings nothing and the program goes on.
TEST(StandardActions, PasteOfAnEmptyClipboardIntoATextEditBringsNothing)
{
    for (const char *selector : {"paste:", "pasteAsPlainText:"}) {
        SCOPED_TRACE(selector);
        QMainWindow window;
        auto *rich = new QTextEdit("rich");
        auto *plain = new QPlainTextEdit("plain");
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(rich);
        layout->addWidget(plain);
        window.setCentralWidget(box);
        for (QWidget *edit : {static_cast<QWidget *>(rich), static_cast<QWidget *>(plain)}) {
            edit->setFocus();
            // The clipboard owns what it is given and deletes it when it is replaced, so each
            // round needs a new object.
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
            // True says that the command was handled, not that text arrived; the unchanged
            // contents are checked after the loop.
            EXPECT_TRUE(platform::sendActionAlongChain(selector, nullptr, &window));
        }
        EXPECT_EQ(rich->toPlainText(), "rich");
        EXPECT_EQ(plain->toPlainText(), "plain");
    }
}

// A check that runs at every focus or selection change takes the clipboard as holding text: reading
// another program's clipboard runs the event loop.
TEST(StandardActions, EnablingMayLeaveTheClipboardUnread)
{
    // Makes reading the clipboard visible, since QMimeData's own queries such as hasText() go
    // through the virtual formats(). The count lives outside the object because formats() is const
    // and the clipboard owns the object.
    class CountingData : public QMimeData {
    public:
        explicit CountingData(int *reads) : reads_(reads) {}
        QStringList formats() const override
        {
            ++*reads_;
            return QMimeData::formats();
        }

    private:
        int *reads_;
    };
    QMainWindow window;
    auto *edit = new QTextEdit;
    window.setCentralWidget(edit);
    edit->setFocus();
    int reads = 0;
    QGuiApplication::clipboard()->setMimeData(new CountingData(&reads));  // empty
    const QList<QObject *> chain = platform::responderChain(&window);

    // The clipboard is empty, yet the command counts as enabled: that is the price of not reading
    // it.
    EXPECT_TRUE(platform::canPerformActionInChain("paste:", chain, platform::ClipboardCheck::AssumeText));
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(platform::canPerformActionInChain("paste:", chain, platform::ClipboardCheck::Read));
    // One check may ask for the formats more than once, so the exact count is left open.
    EXPECT_GT(reads, 0);
    // AssumeText settles only the question about the clipboard; an edit that cannot be changed
    // still refuses.
    edit->setReadOnly(true);
    EXPECT_FALSE(platform::canPerformActionInChain("paste:", chain, platform::ClipboardCheck::AssumeText));
}

TEST(StandardActions, WindowAndApplicationCommands)
{
    EXPECT_FALSE(platform::canPerformAction("arrangeInFront:"));  // no window to bring forward
    QMainWindow window;
    window.show();
    EXPECT_TRUE(platform::canPerformAction("performClose:", &window));
    EXPECT_TRUE(platform::canPerformAction("arrangeInFront:", &window));
    EXPECT_TRUE(platform::sendActionAlongChain("arrangeInFront:", nullptr, &window));

    // The command toggles: the first send maximizes the window and the second restores it.
    EXPECT_TRUE(platform::sendActionAlongChain("performZoom:", nullptr, &window));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(platform::sendActionAlongChain("performZoom:", nullptr, &window));
    EXPECT_FALSE(window.isMaximized());

    EXPECT_TRUE(platform::sendActionAlongChain("performMiniaturize:", nullptr, &window));
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(platform::canPerformAction("performMiniaturize:", &window));
    window.showNormal();

    EXPECT_TRUE(platform::sendActionAlongChain("performClose:", nullptr, &window));
    // Closing hides the window but does not destroy it, so it can be used again below.
    EXPECT_FALSE(window.isVisible());
    // A widget that is not a window does not answer the window's commands.
    QWidget child(&window);
    child.setFocusPolicy(Qt::StrongFocus);
    child.setFocus();
    // The child has the focus and is asked before the window, so the window being the target shows
    // that the child did not answer.
    EXPECT_EQ(platform::targetForAction("performClose:", &window), &window);
}
