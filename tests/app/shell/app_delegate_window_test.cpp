// The delegate's commands on a real document window: the inspector shortcuts and the Debug
// commands, on the current window of the registry.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "message_capture.hpp"
#include "mosansview/view/lx_mosa_nsview.hpp"
#include "preview/lx_preview_textview.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "shell/app_delegate.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_kestro_window_controller.hpp"
#include "window/lx_scroll_view.hpp"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTextCursor>
#include <gmock/gmock.h>

namespace {

// An inspector as the shortcuts see it: it toggles, or expands for hidden == false.
class FakeInspector : public QWidget {
    Q_OBJECT
public:
    // Called by name through the meta-object system, hence Q_INVOKABLE and the class's Q_OBJECT.
    // An invalid QVariant means toggle: with expanded true, hide becomes true and the inspector
    // collapses. A valid false expands it whatever its state was, so an open one stays open.
    Q_INVOKABLE void toggle_content(QObject *sender, QVariant hidden)
    {
        const bool hide = hidden.isValid() ? hidden.toBool() : expanded;
        expanded = !hide;
        senders << sender;
    }
    bool expanded = true;
    // One entry for each call, so a test can tell one call from two as well as see who sent it.
    QList<QObject *> senders;
};

// How the window reaches its mode before the shortcut. NeverSwitched and SwitchedBack both begin
// in the source mode, but just the latter has shown the preview once already.
enum class Start { NeverSwitched, SwitchedBack, Preview };

// Runs the delegate against a real document and window controller. SetUp installs the callbacks
// that create the controller and record it, then has the document make its window; after that the
// delegate's commands find it through the registry. SetUp and TearDown must stay repeatable as a
// pair, because one test calls them again for each of its cases.
class AppDelegateWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        LXAppDelegateInterface::set_shared(&delegate);
        // Both callbacks have to be in place before makeWindowControllers(), which relies on them
        // to create the controller and to report it to the delegate.
        hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
            return LXKestroWindowController::create_window_controller();
        };
        hooks.make_current = [this](platform::DocumentWindowController *made) {
            // The cast goes from the platform's controller type to the interface that the registry
            // stores. It gives null for a controller without that interface, which would leave the
            // registry empty.
            delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(made));
        };
        document = std::make_unique<LXKestroDocument>();
        // Later tests count on these offsets: "two" occupies positions 4 to 7, end excluded.
        document->setString(QStringLiteral("one two three"));
        document->makeWindowControllers();
        controller = dynamic_cast<LXKestroWindowController *>(document->window_controller());
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(delegate.current_window_controller(), controller);
    }
    void TearDown() override
    {
        // The document closes while the shared delegate is still registered, so whatever closing
        // asks of it finds a live object. The shared pointer is withdrawn last.
        document->close();
        document.reset();
        LXAppDelegateInterface::set_shared(nullptr);
    }

    // SwitchedBack passes both conditions, to the preview and back to the source. NeverSwitched
    // passes neither, so no mode change is ever requested.
    void start_in(Start start)
    {
        if (start != Start::NeverSwitched)
            controller->change_view_mode(LXViewMode::Preview);
        if (start == Start::SwitchedBack)
            controller->change_view_mode(LXViewMode::Source);
    }

    LXSidebarScrollView *side_scroll() const { return controller->sidebar_view()->side_scroll(); }

    // Puts inspectors of those names, between separators, into the pane.
    std::map<QString, FakeInspector *> add_inspectors(const QString &pane_name, const QStringList &names)
    {
        LXMosaNSView *pane = LXMosaNSView::of(side_scroll()->get_view(pane_name));
        std::map<QString, FakeInspector *> made;
        int separators = 0;
        for (const QString &name : names) {
            // The counter rises before use, so two names give separator_1, first name,
            // separator_2, second name. An inspector is added under its plain name, which is how a
            // shortcut finds it.
            pane->add_contained_subview(new QFrame, QStringLiteral("separator_%1").arg(++separators));
            made[name] = new FakeInspector;
            pane->add_contained_subview(made[name], name);
        }
        return made;
    }

    LXSourceTextView *source_view() const { return controller->src_text_controller()->view(); }
    QString source_text() const { return document->source_string(); }

    AppDelegate delegate;
    LXDocumentWindowHooks hooks;
    // Declared after hooks and therefore destroyed before it, so the installation does not outlast
    // the object it was given.
    LXDocumentWindowHooks::Installation installation{hooks};
    std::unique_ptr<LXKestroDocument> document;
    LXKestroWindowController *controller = nullptr;
};

// --- Inspector shortcuts -----------------------------------------------------------------------

TEST_F(AppDelegateWindowTest, ShortcutTogglesInItsModeAndExpandsAfterASwitch)
{
    // The expected rule: a shortcut whose inspector belongs to the current mode toggles it;
    // otherwise the window changes mode and the inspector ends up expanded. So gap_setup, open at
    // first, collapses when started in the preview but stays open when started in the source mode.
    struct Case {
        const char *name;
        Start start;
        const char *shortcut;
        QString inspector;
        bool expanded_before;
        LXViewMode mode_after;
        bool expanded_after;
    };
    const LXViewMode source = LXViewMode::Source;
    const LXViewMode preview = LXViewMode::Preview;
    const std::vector<Case> cases = {
        {"source: collapses", Start::NeverSwitched, "show_nth_test", "nth_word_test", true, source, false},
        {"source: expands", Start::NeverSwitched, "show_tagger", "tagger", false, source, true},
        {"preview: collapses", Start::Preview, "show_gap_setup", "gap_setup", true, preview, false},
        {"preview: expands", Start::Preview, "show_task_setup", "task_setup", false, preview, true},
        // A new window, never switched: the preview inspectors show from the first moment.
        {"never switched: gap setup", Start::NeverSwitched, "show_gap_setup", "gap_setup", true, preview, true},
        {"never switched: hint setup", Start::NeverSwitched, "show_hint_setup", "hint_setup", false, preview, true},
        {"never switched: task setup", Start::NeverSwitched, "show_task_setup", "task_setup", false, preview, true},
        {"switched before: to preview", Start::SwitchedBack, "show_gap_setup", "gap_setup", false, preview, true},
        // From the preview to a source inspector: the window ends in the source mode.
        {"preview to source: open stays", Start::Preview, "show_ctest", "ctest", true, source, true},
        {"preview to source: expands", Start::Preview, "show_nth_test", "nth_word_test", false, source, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The framework has already run SetUp once, so each round first takes that window down and
        // builds a new one. The framework's own TearDown ends the window of the last round.
        TearDown();
        SetUp();
        start_in(test.start);
        auto source_inspectors = add_inspectors("source_inspector_pane", {"nth_word_test", "tagger", "ctest"});
        auto preview_inspectors = add_inspectors("preview_inspector_pane", {"gap_setup", "hint_setup", "task_setup"});
        // The copy holds the same pointers, so changing an inspector through it changes the one in
        // the pane. The two sets of names do not overlap; insert would skip a repeated name.
        auto all = source_inspectors;
        all.insert(preview_inspectors.begin(), preview_inspectors.end());
        all.at(test.inspector)->expanded = test.expanded_before;

        ASSERT_TRUE(QMetaObject::invokeMethod(&delegate, test.shortcut));

        EXPECT_EQ(controller->current_view_mode(), test.mode_after);
        // The mode shows in several places: controller, sidebar, visible inspector pane and,
        // below, the view in the scroll area. A switch that updates just some of them fails here.
        EXPECT_EQ(controller->sidebar_view()->view_mode(), view_mode_tag(test.mode_after));
        const QString shown_pane = test.mode_after == source ? "source_inspector_pane" : "preview_inspector_pane";
        EXPECT_EQ(side_scroll()->shown_pane(), side_scroll()->get_view(shown_pane));
        // What the mode shows is in the window: the preview filled, or the editor.
        LXPreviewTextview *preview_view = controller->preview_text_controller()->view();
        if (test.mode_after == preview) {
            EXPECT_EQ(controller->scroll_view()->documentView(), preview_view);
            EXPECT_THAT(preview_view->toPlainText().toStdString(), testing::HasSubstr("three"));
        } else {
            EXPECT_EQ(controller->scroll_view()->documentView(), source_view());
        }
        for (const auto &[name, inspector] : all) {
            SCOPED_TRACE(name.toStdString());
            if (name == test.inspector) {
                EXPECT_EQ(inspector->expanded, test.expanded_after);
                // Exactly one call, sent by the delegate. Switching and then both expanding and
                // toggling would leave two entries.
                EXPECT_THAT(inspector->senders, testing::ElementsAre(&delegate));
            } else {
                // The other inspectors keep their initial state and receive no call, including
                // those in the pane that has just come into view.
                EXPECT_TRUE(inspector->expanded);
                EXPECT_TRUE(inspector->senders.isEmpty());
            }
        }
    }
}

// The window stays in the source mode, so neither call is the expanding kind: expanded goes from
// true to false and back to true.
TEST_F(AppDelegateWindowTest, SameShortcutTwiceTogglesBackAndForth)
{
    auto inspectors = add_inspectors("source_inspector_pane", {"nth_word_test", "tagger"});
    delegate.show_nth_test();
    EXPECT_FALSE(inspectors["nth_word_test"]->expanded);
    delegate.show_nth_test();
    EXPECT_TRUE(inspectors["nth_word_test"]->expanded);
    EXPECT_TRUE(inspectors["tagger"]->senders.isEmpty());
}

// --- Debug commands ----------------------------------------------------------------------------

class DebugCommandsTest : public AppDelegateWindowTest {
protected:
    // The window is built first, then the process moves into a temporary folder with its own
    // resources directory. The debug commands then read these known texts instead of the shipped
    // ones.
    void SetUp() override
    {
        AppDelegateWindowTest::SetUp();
        former_folder_ = QDir::currentPath();
        // Must come before the writes: opening a QFile for writing does not create missing
        // folders.
        QDir(folder_.path()).mkdir(QStringLiteral("resources"));
        write(QStringLiteral("debug_text_en.txt"), QStringLiteral("An English text."));
        write(QStringLiteral("debug_text_de.txt"), QStringLiteral("Ein deutscher Text über Grüße."));
        write(QStringLiteral("debug_text_doc.txt"), QStringLiteral("Gaps are _marked_."));
        write(QStringLiteral("debug_paragraphs.txt"), QStringLiteral("First.\n\nSecond.\n"));
        QDir::setCurrent(folder_.path());
    }
    void TearDown() override
    {
        // The current folder belongs to the whole process, so it is restored for later tests, and
        // before folder_ is destroyed and deletes the directory the process would otherwise still
        // be in.
        QDir::setCurrent(former_folder_);
        AppDelegateWindowTest::TearDown();
    }
    void write(const QString &name, const QString &text)
    {
        QFile file(folder_.filePath(QStringLiteral("resources/") + name));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    void select(int start, int end)
    {
        // textCursor() returns a copy, so the change takes effect with setTextCursor(). The first
        // setPosition moves anchor and caret together, the second just the caret; a start greater
        // than the end thus gives a backward selection.
        QTextCursor cursor = source_view()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        source_view()->setTextCursor(cursor);
    }

    QTemporaryDir folder_;
    QString former_folder_;
};

// Each insert replaces the selection as typing does, leaves the caret after the text and is one
// step of the document's undo history.
TEST_F(DebugCommandsTest, InsertsItsTextAsTypingAtTheSelection)
{
    const std::vector<std::pair<const char *, QString>> cases = {
        {"add_debug_text", "An English text."},
        {"add_debug_text_en", "An English text."},
        {"add_debug_text_de", "Ein deutscher Text über Grüße."},
        {"add_docu_text", "Gaps are _marked_."},
        {"add_paragraphs_debug_text", "First.\n\nSecond.\n"},
        {"add_numbered_debug_text", "word1 word2 word3 word4 word5 word6 word7 word8 word9 word10 word11 word12"},
        {"add_mc_debug_text", AppDelegate::mc_debug_text()},
    };
    for (const auto &[command, text] : cases) {
        SCOPED_TRACE(command);
        // Resets the text in each round so that 4 to 7 selects "two" again. It has to precede
        // select(), since the positions refer to the new text.
        document->setString(QStringLiteral("one two three"));
        select(4, 7);
        ASSERT_TRUE(QMetaObject::invokeMethod(&delegate, command));
        EXPECT_EQ(source_text(), QStringLiteral("one ") + text + QStringLiteral(" three"));
        // With "An English text.", 16 characters long, the result is "one An English text. three"
        // and the caret stands at 20.
        EXPECT_EQ(source_view()->textCursor().position(), 4 + text.size());
        ASSERT_TRUE(document->undoManager()->canUndo());
        // A single undo must bring back "two" as well. If removing the selection and inserting
        // were separate steps, the word would still be missing here.
        document->undoManager()->undo();
        EXPECT_EQ(source_text(), QStringLiteral("one two three"));
    }
}

TEST_F(DebugCommandsTest, MultipleChoiceTextHasThreeGapsOfThreeChoicesEach)
{
    const QString text = AppDelegate::mc_debug_text();
    EXPECT_FALSE(text.contains(u'\n'));
    for (const QString &character : QStringList{"ß", "ä", "ü", "’", "–"})
        EXPECT_TRUE(text.contains(character)) << character.toStdString();
    // Three gaps have six underscores, which cut the text into seven pieces; the odd ones, 1, 3
    // and 5, are the insides of the gaps. Two slashes in a piece separate three choices.
    const QStringList pieces = text.split(u'_');
    ASSERT_EQ(pieces.size(), 7);  // three gaps
    for (int gap = 1; gap < 7; gap += 2) {
        SCOPED_TRACE(gap);
        EXPECT_TRUE(pieces[gap].startsWith(u'[') && pieces[gap].endsWith(u']'));
        EXPECT_EQ(pieces[gap].count(u'/'), 2);
    }
    EXPECT_TRUE(pieces[0].isEmpty()) << "the first gap opens the text";
    // The second gap must be the second word of the second sentence. The comparison is with one
    // space-separated word, so a choice containing a space would fail it.
    const QStringList sentences = text.split(QStringLiteral(". "));
    EXPECT_EQ(sentences[1].split(u' ')[1], QStringLiteral("_") + pieces[3] + QStringLiteral("_"));
    bool third_word_of_a_later_sentence = false;
    // Starts at the third sentence and needs one match. value(2) gives an empty string for a
    // sentence of fewer than three words, where indexing would be out of range.
    for (qsizetype i = 2; i < sentences.size(); ++i)
        third_word_of_a_later_sentence |=
            sentences[i].split(u' ').value(2) == QStringLiteral("_") + pieces[5] + QStringLiteral("_");
    EXPECT_TRUE(third_word_of_a_later_sentence);
}

TEST_F(DebugCommandsTest, UnreadableFileInsertsNothingAndTellsOneLine)
{
    // The relative path works because SetUp made the temporary folder the current one.
    QFile::remove(QStringLiteral("resources/debug_text_en.txt"));
    const quint64 history = document->undoManager()->stateId();
    MessageCapture capture;
    delegate.add_debug_text();
    EXPECT_EQ(source_text(), QStringLiteral("one two three"));
    EXPECT_EQ(capture.messages().size(), 1);
    // An unchanged state id shows that the failed command did not record even an empty undo step.
    EXPECT_EQ(document->undoManager()->stateId(), history);
}

TEST_F(DebugCommandsTest, InsertWhileThePreviewIsShownRefreshesIt)
{
    controller->change_view_mode(LXViewMode::Preview);
    // Makes the later check meaningful: word12 is not there beforehand. It is the last word
    // inserted, and finding it shows that the preview was refilled although the edit went to the
    // hidden source view.
    ASSERT_FALSE(controller->preview_text_controller()->view()->toPlainText().contains("word12"));
    delegate.add_numbered_debug_text();
    EXPECT_THAT(controller->preview_text_controller()->view()->toPlainText().toStdString(),
                testing::HasSubstr("word12"));
    EXPECT_EQ(controller->current_view_mode(), LXViewMode::Preview);
}

// The logged range starts at the lower end, whichever way the selection was made: anchor 7 with
// caret 4 gives location 4 and length 3, the same as 4 to 7. A bare caret has length 0.
TEST_F(DebugCommandsTest, LogsTheCaretAsARangeAndTheInspectorPaneShown)
{
    const std::vector<std::tuple<int, int, QString>> cases = {
        {0, 0, "caret position: #<NSRange location=0 length=0>"},
        {4, 4, "caret position: #<NSRange location=4 length=0>"},
        {4, 7, "caret position: #<NSRange location=4 length=3>"},
        {7, 4, "caret position: #<NSRange location=4 length=3>"},
    };
    for (const auto &[anchor, position, line] : cases) {
        // A new capture for each round, begun before select(), so the exact match also requires
        // that moving the selection logs nothing.
        MessageCapture capture;
        select(anchor, position);
        delegate.debugLogCaretPosition();
        EXPECT_THAT(capture.messages(), testing::ElementsAre(line));
    }

    // One capture spans both calls and the mode change between them, so the two lines must come in
    // this order with nothing logged by the switch itself.
    MessageCapture capture;
    delegate.debug_src_text_view();
    controller->change_view_mode(LXViewMode::Preview);
    delegate.debug_src_text_view();
    EXPECT_THAT(capture.messages(), testing::ElementsAre("docView: LXSourceInspectorPane (source_inspector_pane)",
                                                         "docView: LXPreviewInspectorPane (preview_inspector_pane)"));
}

}  // namespace

#include "app_delegate_window_test.moc"
