// The word-class tagger and C-test inspectors on real documents in real windows: "Mark" for each
// word class through the real tagger in German and English, the class "Mark" starts from, the
// C-test twice and back, and the commands without a window or editor.

#include "source_inspectors_support.hpp"

#include "linguistics/lx_source_text_config.hpp"
#include "message_capture.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/notification_center.hpp"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using source_inspectors::pane_button;
using source_inspectors::SourceWindow;

// Fixture for the inspector tests. The language is set before each test because many checks
// compare English titles and button texts, and it belongs to the one main bundle, so a language
// chosen by an earlier test would otherwise carry over.
class SourceCommandInspectorTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    // The windows take a pointer to this scope's delegate. They are locals of the test bodies, so
    // they are gone before the fixture and this member are destroyed.
    window_test::DelegateScope delegate_scope_;
};

// Chooses the pop-up's item of `tag` as the user does.
void choose(LXPopUpButton *pop_up, qint64 tag)
{
    // findData() gives -1 when no item carries the tag. The ASSERT then leaves only this helper,
    // not the calling test, so a caller that depends on the choice has to check it itself.
    const int index = pop_up->findData(tag);
    ASSERT_GE(index, 0);
    pop_up->setCurrentIndex(index);
    // setCurrentIndex() from code does not emit activated(), which Qt keeps for choices made by
    // the user, so the helper emits it by hand to reach what listens for it.
    emit pop_up->activated(index);
}

QAbstractButton *mark_button(LanguageViewController *tagger)
{
    return pane_button(tagger->control(LanguageViewController::BUTTON_PANE), LanguageViewController::MARK_BUTTON);
}

// One row of the table: the tag is the data of the pop-up item to choose, and `marked` is the
// whole text expected after one press, with the gapped word between underscores.
struct MarkCase {
    const char *name;
    QString text;
    qint64 tag;
    QString marked;
};

// Each sentence holds exactly one word of each of the five classes, so a wrong class shows up as
// underscores around another word. The articles "the" and "das" belong to none of the five and
// stay bare in all ten rows.
const QString ENGLISH = QStringLiteral("She quickly reads the old book.");
const QString GERMAN = QStringLiteral("Er liest heute das alte Buch.");

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the fixture's own base.
class MarkTable : public SourceCommandInspectorTest, public ::testing::WithParamInterface<MarkCase> {};

// Traced for en_verb: choosing tag 2 leaves the text alone, the first press turns "reads" into
// "_reads_" with one undo step, the second press adds nothing, and one undo restores the sentence.
TEST_P(MarkTable, MarkGapsEveryWordOfTheChosenClassAsOneUndoableStep)
{
    const MarkCase &c = GetParam();
    SourceWindow w(&delegate_scope_.delegate, c.text);
    LanguageViewController *tagger = w.tagger();
    choose(tagger->pop_up(), c.tag);
    // Stops the test here if choose() failed, since its own ASSERT cannot do so.
    ASSERT_EQ(tagger->lang_tag_value(), c.tag);
    EXPECT_EQ(w.text(), c.text);  // choosing changes nothing
    EXPECT_FALSE(w.undo()->canUndo());

    mark_button(tagger)->click();
    w.settle();
    EXPECT_EQ(w.text(), c.marked);
    EXPECT_EQ(w.undo()->undoCount(), 1);
    EXPECT_TRUE(w.document->isDocumentEdited());
    // A second press finds every word of the class in a gap already.
    mark_button(tagger)->click();
    w.settle();
    EXPECT_EQ(w.text(), c.marked);
    // Had the second press recorded a step, even one with the same text, the count would be 2 and
    // the single undo below would not be sure to reach the original text.
    EXPECT_EQ(w.undo()->undoCount(), 1);
    w.undo()->undo();
    EXPECT_EQ(w.text(), c.text);
}

// The lambda names each instance by its row, such as en_noun, instead of by a number. GoogleTest
// requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    FiveClassesTwoLanguages, MarkTable,
    ::testing::Values(MarkCase{"en_noun", ENGLISH, 1, QStringLiteral("She quickly reads the old _book_.")},
                      MarkCase{"en_verb", ENGLISH, 2, QStringLiteral("She quickly _reads_ the old book.")},
                      MarkCase{"en_adverb", ENGLISH, 3, QStringLiteral("She _quickly_ reads the old book.")},
                      MarkCase{"en_pronoun", ENGLISH, 4, QStringLiteral("_She_ quickly reads the old book.")},
                      MarkCase{"en_adjective", ENGLISH, 5, QStringLiteral("She quickly reads the _old_ book.")},
                      MarkCase{"de_noun", GERMAN, 1, QStringLiteral("Er liest heute das alte _Buch_.")},
                      MarkCase{"de_verb", GERMAN, 2, QStringLiteral("Er _liest_ heute das alte Buch.")},
                      MarkCase{"de_adverb", GERMAN, 3, QStringLiteral("Er liest _heute_ das alte Buch.")},
                      MarkCase{"de_pronoun", GERMAN, 4, QStringLiteral("_Er_ liest heute das alte Buch.")},
                      MarkCase{"de_adjective", GERMAN, 5, QStringLiteral("Er liest heute das _alte_ Buch.")}),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return std::string(info.param.name); });

TEST_F(SourceCommandInspectorTest, TaggerShowsFiveClassesAndChoosingPostsAndStoresNothing)
{
    SourceWindow w(&delegate_scope_.delegate, ENGLISH);
    LanguageViewController *tagger = w.tagger();
    EXPECT_EQ(tagger->view()->ui_title(), QStringLiteral("Language Tagger"));
    LXPopUpButton *pop_up = tagger->pop_up();
    ASSERT_NE(pop_up, nullptr);
    QStringList titles;
    QList<qint64> tags;
    for (int i = 0; i < pop_up->count(); ++i) {
        titles << pop_up->itemText(i);
        tags << pop_up->tag_at(i);
    }
    EXPECT_EQ(titles, QStringList({"Noun", "Verb", "Adverb", "Pronoun", "Adjective"}));
    EXPECT_EQ(tags, QList<qint64>({1, 2, 3, 4, 5}));
    // A new document starts with the noun class, tag 1, so the choices of 5 and 2 further down are
    // both real changes.
    EXPECT_EQ(pop_up->selected_tag(), 1);
    EXPECT_EQ(pop_up->toolTip(), QStringLiteral("Choose word type…"));
    EXPECT_EQ(mark_button(tagger)->text(), QStringLiteral("Mark"));
    // The pop-up is not tied to a setting: the choice lives in the tagger, which is why
    // lang_tag_value() can end at 2 while the stored value stays as it was.
    EXPECT_FALSE(pop_up->isBound());

    // The counter's address also serves as the observer's identity, so one removeObserver() call
    // ends the watch on both notifications.
    int posts = 0;
    auto &center = platform::NotificationCenter::defaultCenter();
    for (const QString &name : {LXTextProcessingConfig::NOTIFICATION, LXSourceTextConfig::NOTIFICATION})
        center.addObserver(&posts, name, [&posts](const platform::Notification &) { ++posts; });
    // Read before the first choice, to compare with the value after the last one.
    const QVariant stored = w.document->source_text_config()->value_for_key(LanguageViewController::LANG_TAG)->value();
    choose(pop_up, 5);
    choose(pop_up, 2);
    // The observer holds a reference to the local counter while the default center outlives this
    // test, so it has to be removed before the function ends.
    center.removeObserver(&posts);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(tagger->lang_tag_value(), 2);
    EXPECT_EQ(w.document->source_text_config()->value_for_key(LanguageViewController::LANG_TAG)->value(), stored);
    EXPECT_FALSE(w.undo()->canUndo());
    EXPECT_EQ(w.text(), ENGLISH);
}

// The window's own source pane holds the three inspectors under the names the shortcuts use.
TEST_F(SourceCommandInspectorTest, TheSourcePaneHoldsTheThreeInspectorsByName)
{
    SourceWindow w(&delegate_scope_.delegate, ENGLISH);
    LXMosaNSView *pane = LXMosaNSView::of(
        w.controller->sidebar_view()->side_scroll()->get_view(LXSidebarScrollView::SOURCE_INSPECTOR_PANE));
    ASSERT_NE(pane, nullptr);
    const std::vector<std::pair<QString, LXInspectorView *>> entries = {
        {"nth_word_test", w.nth()->view()}, {"tagger", w.tagger()->view()}, {"ctest", w.ctest()->view()}};
    for (const auto &[name, view] : entries)
        EXPECT_EQ(pane->get_view(name), view) << name.toStdString();
}

// A sidebar narrower than usual (200 wide) still takes each inspector: no control fixes a wider
// minimum (the n-th inspector's Cancel and Apply side by side did).
TEST_F(SourceCommandInspectorTest, EachInspectorFitsANarrowSidebar)
{
    SourceWindow w(&delegate_scope_.delegate, ENGLISH);
    for (LXInspectorViewController *inspector :
         std::initializer_list<LXInspectorViewController *>{w.nth(), w.tagger(), w.ctest()}) {
        // minimumSizeHint() is the least width the layout asks for, so one control with a wide
        // minimum raises it. The inspector and its content are measured separately, and a failure
        // names the inspector's class.
        EXPECT_LE(inspector->view()->minimumSizeHint().width(), 200) << inspector->metaObject()->className();
        EXPECT_LE(inspector->content_view()->minimumSizeHint().width(), 200) << inspector->metaObject()->className();
    }
}

// A stored class other than noun: "Mark" acts on the class the pop-up shows.
TEST_F(SourceCommandInspectorTest, MarkStartsFromTheClassThePopUpShows)
{
    SourceWindow w(&delegate_scope_.delegate, ENGLISH);
    // The class is stored before the new tagger is made below, because a tagger takes its starting
    // class from the document's setting when it is set up.
    w.document->source_text_config()->set_value_for_key(qint64(3), LanguageViewController::LANG_TAG);
    w.undo()->removeAllActions();
    // A second tagger on the same window, beside the one in the source pane. It is declared after
    // the window and so is destroyed before it.
    auto tagger = std::unique_ptr<LanguageViewController>(
        LXKestroInspectorViewController::make<LanguageViewController>(w.controller));
    EXPECT_EQ(tagger->pop_up()->selected_tag(), 3);
    EXPECT_EQ(tagger->lang_tag_value(), 3);
    // Calls the command directly instead of through the button; true tells that it changed the
    // text.
    EXPECT_TRUE(tagger->gap_words());
    EXPECT_EQ(w.text(), QStringLiteral("She _quickly_ reads the old book."));
}

TEST_F(SourceCommandInspectorTest, CtestTwiceInARowThenUndoBringsBackTheText)
{
    // The expected cut leaves the first sentence whole and then takes the 5th, 10th and 15th words
    // of the second: "together", "their" and "went". The first half stays, the smaller one for an
    // odd length: 8 letters keep 4 (toge_ther_), 5 keep 2 (th_eir_), 4 keep 2 (we_nt_).
    const QString original =
        QStringLiteral("The first sentence stays whole. Yesterday the children played together in the "
                       "garden behind their school, and afterwards everybody went home.");
    SourceWindow w(&delegate_scope_.delegate, original);
    CtestViewController *ctest = w.ctest();
    EXPECT_EQ(ctest->view()->ui_title(), QStringLiteral("CTest"));
    QAbstractButton *button =
        pane_button(ctest->control(CtestViewController::BUTTON_PANE), CtestViewController::CTEST_BUTTON);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Create CTest"));
    EXPECT_TRUE(button->isEnabled());

    button->click();
    w.settle();
    const QString first = w.text();
    EXPECT_EQ(first, QStringLiteral("The first sentence stays whole. Yesterday the children played toge_ther_ in the "
                                    "garden behind th_eir_ school, and afterwards everybody we_nt_ home."));
    EXPECT_EQ(w.undo()->undoCount(), 1);
    EXPECT_TRUE(w.document->isDocumentEdited());

    button->click();
    w.settle();
    // The C-test of what the first press left: its old markers go first, so the same cut comes out,
    // and a command that changes nothing leaves no undo step.
    EXPECT_EQ(w.text(), first);
    EXPECT_EQ(w.undo()->undoCount(), 1);

    w.undo()->undo();
    EXPECT_EQ(w.text(), original);
    EXPECT_FALSE(w.undo()->canUndo());
    // An undo with an empty history must change nothing, and the document counts as unedited once
    // its only step is taken back.
    w.undo()->undo();
    EXPECT_EQ(w.text(), original);
    EXPECT_FALSE(w.document->isDocumentEdited());
    w.undo()->redo();
    EXPECT_EQ(w.text(), first);
}

// While an n-th preview runs the editor is read-only: "Mark" and "Create CTest" are off, so a
// click cannot silently do nothing, and the commands leave the text alone. Cancel or Apply turns
// them on again.
TEST_F(SourceCommandInspectorTest, CommandsAreOffWhileAnNthPreviewRuns)
{
    SourceWindow w(&delegate_scope_.delegate, ENGLISH);
    QAbstractButton *mark = mark_button(w.tagger());
    QAbstractButton *ctest =
        pane_button(w.ctest()->control(CtestViewController::BUTTON_PANE), CtestViewController::CTEST_BUTTON);
    ASSERT_TRUE(mark && ctest);
    EXPECT_TRUE(mark->isEnabled() && ctest->isEnabled());

    // Cancel comes first and Apply last, so no later round has to start from an applied text.
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "Apply" : "Cancel");
        const QString before = w.text();
        // Qt ignores a move to the position the slider already has, so the second round starts a
        // preview only if Cancel took the slider off 2. The ASSERT_NE below stops the test if no
        // preview began.
        w.nth()->slider()->setSliderPosition(2);
        const QString previewed = w.text();
        ASSERT_NE(previewed, before);
        EXPECT_FALSE(mark->isEnabled());
        EXPECT_FALSE(ctest->isEnabled());
        // click() on a disabled button does nothing, so the commands are called directly to check
        // that they refuse by themselves.
        EXPECT_FALSE(w.tagger()->gap_words());
        EXPECT_FALSE(w.ctest()->create_ctest());
        EXPECT_EQ(w.text(), previewed);

        if (apply)
            w.nth()->nth_word_submit(nullptr);
        else
            w.nth()->nth_word_cancel_preview();
        EXPECT_TRUE(mark->isEnabled());
        EXPECT_TRUE(ctest->isEnabled());
    }
}

TEST_F(SourceCommandInspectorTest, WithoutAWindowOrEditorEachCommandDoesNothingAndSaysSoOnce)
{
    window_test::DelegateScope no_window;
    // The second case needs a window controller that exists but has no source text controller; the
    // ASSERT makes sure of that before the cases run.
    std::unique_ptr<LXKestroWindowController> unshown = LXKestroWindowController::create_window_controller();
    ASSERT_EQ(unshown->src_text_controller(), nullptr);
    struct Case {
        const char *name;
        LXWindowControllerInterface *owner;
    };
    for (const Case &c : {Case{"no window", nullptr}, Case{"window without editor", unshown.get()}}) {
        SCOPED_TRACE(c.name);
        auto tagger = std::unique_ptr<LanguageViewController>(
            LXKestroInspectorViewController::make<LanguageViewController>(c.owner));
        auto ctest =
            std::unique_ptr<CtestViewController>(LXKestroInspectorViewController::make<CtestViewController>(c.owner));
        auto nth = std::unique_ptr<LXNthTestViewController>(
            LXKestroInspectorViewController::make<LXNthTestViewController>(c.owner));
        // The lambdas refer to the three inspectors of this round, so they are run within the same
        // pass of the loop.
        const std::vector<std::function<void()>> commands = {
            [&] { mark_button(tagger.get())->click(); },
            [&] {
                pane_button(ctest->control(CtestViewController::BUTTON_PANE), CtestViewController::CTEST_BUTTON)
                    ->click();
            },
            [&] { nth->slider()->setSliderPosition(3); },
        };
        for (const auto &command : commands) {
            // A new capture for each command counts its messages alone: exactly one means it was
            // neither silent nor repeated itself.
            MessageCapture capture;
            command();
            EXPECT_EQ(capture.messages().size(), 1) << capture.joined().toStdString();
        }
        // The slider did move to 3, but without a text no preview may be left running.
        EXPECT_FALSE(nth->preview_mode());
    }
}

// Every text the three inspectors show (titles, labels, buttons, options, tool tips, accessible
// names) reads differently in German, but for the word classes spelled alike in both languages.
TEST_F(SourceCommandInspectorTest, NoEnglishTextIsLeftInTheSourcePaneInGerman)
{
    // Sets the language before building a new window, then gathers the texts in a fixed order, so
    // that the same index means the same place in both lists.
    auto texts = [this](const QString &language) {
        platform::Bundle::main().setLanguage(language);
        SourceWindow w(&delegate_scope_.delegate, ENGLISH);
        QStringList result;
        for (LXInspectorView *view : {w.nth()->view(), w.tagger()->view(), w.ctest()->view()}) {
            result << view->ui_title();
            for (QWidget *widget : view->findChildren<QWidget *>()) {
                // Empty tool tips and accessible names are added too; leaving them out could shift
                // the positions in one language only.
                result << widget->toolTip() << widget->accessibleName();
                if (auto *button = qobject_cast<QAbstractButton *>(widget))
                    result << button->text();
                if (auto *label = qobject_cast<QLabel *>(widget))
                    result << label->text();
                if (auto *pop_up = qobject_cast<QComboBox *>(widget)) {
                    for (int i = 0; i < pop_up->count(); ++i)
                        result << pop_up->itemText(i);
                }
            }
        }
        return result;
    };
    const QStringList english = texts(QStringLiteral("en"));
    const QStringList german = texts(QStringLiteral("de"));
    // Put back before the ASSERT below, which may leave the test early.
    platform::Bundle::main().setLanguage(QStringLiteral("en"));
    // The comparison goes by index, so lists of different length could pair unrelated texts or
    // read past the end.
    ASSERT_EQ(english.size(), german.size());
    const QStringList alike = {QStringLiteral("Verb"), QStringLiteral("Adverb")};
    int compared = 0;
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (english[i].isEmpty() || alike.contains(english[i]))
            continue;
        ++compared;
        EXPECT_NE(german[i], english[i]) << "no German for: " << english[i].toStdString();
    }
    // Without this check the test would pass if every text had been skipped.
    EXPECT_GT(compared, 0);
    // Being different from English does not prove a text is German, so two known translations are
    // looked up as well.
    EXPECT_TRUE(german.contains(QStringLiteral("Wählen Sie n mit dem Regler")));
    EXPECT_TRUE(german.contains(QStringLiteral("C-Test erstellen")));
}

}  // namespace
