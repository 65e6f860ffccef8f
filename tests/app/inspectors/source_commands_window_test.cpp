// The commands that rewrite the source text, driven in a real window as a teacher drives them:
// Remove all gaps and Turn selection into gap from the Edit menu, the n-th word test's slider, the
// C-test's and the tagger's buttons. Removing a gap never runs two words together; the n-th word
// test and the C-test leave the sentence's punctuation on the sheet; no command makes the text
// longer than a document holds, and a refused one leaves the text and its history as they were.

#include "notice_panels.hpp"
#include "source_inspectors_support.hpp"

#include "platform/app/document_interaction.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/user_gesture.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using source_inspectors::pane_button;
using source_inspectors::SourceWindow;

constexpr qsizetype LIMIT = LXDocumentInterface::MAX_TEXT_LENGTH;

class SourceCommandsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    window_test::DelegateScope delegate_scope_;
    window_test::MainMenuScope menu_scope_;
};

void trigger(SourceWindow &w, const char *edit_item)
{
    QAction *item = window_test::edit_item(*w.controller, edit_item);
    ASSERT_NE(item, nullptr) << edit_item;
    ASSERT_TRUE(item->isEnabled()) << edit_item;
    item->trigger();
    QCoreApplication::processEvents();
    w.settle();
}

void place_caret(SourceWindow &w, qsizetype start, qsizetype end)
{
    QTextCursor cursor = w.editor()->textCursor();
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    w.editor()->setTextCursor(cursor);
}

void move_slider(SourceWindow &w, int n)
{
    w.nth()->slider()->setSliderPosition(n);
    QCoreApplication::processEvents();
    w.settle();
}

void click(SourceWindow &w, QAbstractButton *button)
{
    ASSERT_NE(button, nullptr);
    button->click();
    QCoreApplication::processEvents();
    w.settle();
}

QAbstractButton *ctest_button(SourceWindow &w)
{
    return pane_button(w.ctest()->control(CtestViewController::BUTTON_PANE), CtestViewController::CTEST_BUTTON);
}

QAbstractButton *mark_button(SourceWindow &w)
{
    return pane_button(w.tagger()->control(LanguageViewController::BUTTON_PANE), LanguageViewController::MARK_BUTTON);
}

// ---- removing gaps keeps the words apart ----

struct Removal {
    const char *name;
    // Removes the gaps of the window's text (or the one gap at `caret`).
    std::function<void(SourceWindow &, qsizetype caret)> run;
    bool gaps_anew;
};

const Removal REMOVALS[] = {
    {"Remove all gaps", [](SourceWindow &w, qsizetype) { trigger(w, "Remove all gaps"); }, false},
    {"Turn selection into gap at the gap",
     [](SourceWindow &w, qsizetype caret) {
         place_caret(w, caret, caret);
         trigger(w, "Turn selection into gap");
     },
     false},
    // The n-th word test and the C-test remove the old gaps first and add only markers of their
    // own: the text without any marker is what the removal left.
    {"n-th word test",
     [](SourceWindow &w, qsizetype) {
         move_slider(w, 1);
         click(w, pane_button(w.nth()->confirm_pane(), QStringLiteral("submit")));
     },
     true},
    {"C-test", [](SourceWindow &w, qsizetype) { click(w, ctest_button(w)); }, true},
};

struct GapBeside {
    const char *text;  // one gap
    const char *removed;
};

const GapBeside GAPS_BESIDE[] = {
    {"I _like _it.", "I like it."},
    {"I_ like_ it.", "I like it."},
    {"Sie _ging [gehen] _weg.", "Sie ging weg."},
    {"Sie _ging (2cr)\n_weg.", "Sie ging\nweg."},
    // A blank outside is kept and none added; one inside at the text's edge goes.
    {"I _like _ it.", "I like it."},
    {"_Ich _sehe.", "Ich sehe."},
    {"Ich _sehe _", "Ich sehe"},
    // No blank inside: the answer stood against the word as written.
    {"Die _Haus [house]_tür klemmt.", "Die Haustür klemmt."},
};

TEST_F(SourceCommandsWindowTest, RemovingAGapNeverRunsTwoWordsTogether)
{
    for (const Removal &removal : REMOVALS) {
        for (const GapBeside &c : GAPS_BESIDE) {
            SCOPED_TRACE(std::string(removal.name) + ": " + c.text);
            const QString text = QString::fromUtf8(c.text);
            SourceWindow w(&delegate_scope_.delegate, text);
            // The caret in the gap's first letter.
            qsizetype caret = text.indexOf(u'_') + 1;
            while (text[caret] == u' ')
                ++caret;
            removal.run(w, caret + 1);
            if (removal.gaps_anew)
                EXPECT_EQ(QString(w.text()).remove(u'_'), QString::fromUtf8(c.removed));
            else
                EXPECT_EQ(w.text(), QString::fromUtf8(c.removed));
            // One undo brings the gap back as written.
            w.undo()->undo();
            EXPECT_EQ(w.text(), text);
        }
    }
}

TEST_F(SourceCommandsWindowTest, RemovingTheGapAtTheCaretSelectsItsAnswerAlone)
{
    SourceWindow w(&delegate_scope_.delegate, QStringLiteral("I_ like [mögen] _it."));
    place_caret(w, 3, 3);
    trigger(w, "Turn selection into gap");
    EXPECT_EQ(w.text(), QStringLiteral("I like it."));
    EXPECT_EQ(w.editor()->selected_text(), QStringLiteral("like"));
}

// A gap made of a selection that swallows a gap keeps the blank that gap kept outside itself.
TEST_F(SourceCommandsWindowTest, AGapAroundAGapLeavesTheBlankBehindItOutside)
{
    SourceWindow w(&delegate_scope_.delegate, QStringLiteral("So I _like _it."));
    place_caret(w, 3, 12);  // "I _like _"
    trigger(w, "Turn selection into gap");
    EXPECT_EQ(w.text(), QStringLiteral("So _I like_ it."));
}

// ---- the sentence's punctuation stays on the sheet ----

TEST_F(SourceCommandsWindowTest, NthWordTestAndCTestLeaveTheSentencesPunctuationOutsideTheGaps)
{
    {
        SCOPED_TRACE("n-th word test, every word");
        SourceWindow w(&delegate_scope_.delegate,
                       QStringLiteral("We met in the centre. She said: „Don't go!“ — a well-known (old) line."));
        move_slider(w, 1);
        EXPECT_EQ(w.text(), QStringLiteral("_We_ _met_ _in_ _the_ _centre_. _She_ _said_: „_Don't_ _go_!“ — _a_ "
                                           "_well-known_ (_old_) _line_."));
    }
    {
        SCOPED_TRACE("C-test");
        SourceWindow w(&delegate_scope_.delegate,
                       QStringLiteral("Er kam. Sie hat ihn kurz ansah, dann ging er nach Hause. Ende gut."));
        click(w, ctest_button(w));
        EXPECT_EQ(w.text(), QStringLiteral("Er kam. Sie hat ihn kurz an_sah_, dann ging er nach Ha_use_. Ende gut."));
    }
}

// ---- the text limit ----

// A text `short_by` characters short of the limit: a first sentence, then `line` again and again.
QString text_short_of_limit(qsizetype short_by, const QString &line)
{
    const QString first = QStringLiteral("Der erste Satz endet hier.\n");
    const qsizetype length = LIMIT - short_by - first.size();
    QString text = first + line.repeated(length / line.size());
    text += QString(length % line.size(), u'x');
    return text;
}

// Lines with a noun for "Mark" and words for the tests: every command would add markers.
const QString LINE = QStringLiteral("Zeile für Zeile, Wort für Wort.\n");

struct Refusal {
    const char *name;
    std::function<void(SourceWindow &)> run;
};

const Refusal TOO_LONG[] = {
    {"Turn selection into gap",
     [](SourceWindow &w) {
         place_caret(w, 1, 1);  // in the first word
         trigger(w, "Turn selection into gap");
     }},
    {"n-th word test", [](SourceWindow &w) { move_slider(w, 3); }},
    {"C-test", [](SourceWindow &w) { click(w, ctest_button(w)); }},
    {"Mark", [](SourceWindow &w) { click(w, mark_button(w)); }},
};

// One character short of the limit: the two markers of one gap do not fit.
TEST_F(SourceCommandsWindowTest, NoGapCommandMakesTheTextLongerThanADocumentHolds)
{
    const QString text = text_short_of_limit(1, LINE);
    for (const Refusal &command : TOO_LONG) {
        SCOPED_TRACE(command.name);
        SourceWindow w(&delegate_scope_.delegate, text);
        NoticePanels panels;
        command.run(w);
        EXPECT_TRUE(w.text() == text) << "the text is " << w.text().size() << " characters long";
        EXPECT_FALSE(w.undo()->canUndo());
        EXPECT_FALSE(w.document->isDocumentEdited());
        EXPECT_EQ(panels.notices.size(), 1);
        const QString notice = panels.notices.value(0);
        EXPECT_TRUE(notice.startsWith(QStringLiteral("The text cannot be longer than %1 characters.").arg(LIMIT)))
            << notice.toStdString();
        EXPECT_TRUE(panels.errors.isEmpty());
        // No preview runs, and the slider says so.
        EXPECT_FALSE(w.nth()->preview_mode());
        EXPECT_EQ(w.nth()->slider()->value(), 0);
        EXPECT_FALSE(w.editor()->isReadOnly());
        // Undo takes back only what was done before: the text stays.
        while (w.undo()->canUndo())
            w.undo()->undo();
        EXPECT_TRUE(w.text() == text);
    }
}

// The stepping a held press on a slider's track goes on with (kept from outsiders by the slider).
QAbstractSlider::SliderAction repeat_action(const QAbstractSlider &slider)
{
    struct Opened : QAbstractSlider {
        using QAbstractSlider::repeatAction;
    };
    return (slider.*&Opened::repeatAction)();
}

// Shows each notice as the real one is shown: in a modal dialog, which the user closes a moment
// later. While it is open, the window under it gets no mouse events.
class ModalNoticePanels : public NoticePanels {
public:
    void showNotice(QWidget *parent, const QString &what, const QString &details) override
    {
        NoticePanels::showNotice(parent, what, details);
        QDialog box(parent);
        box.setModal(true);
        QTimer::singleShot(100, &box, &QDialog::accept);
        box.exec();
    }
};

// The n-th word slider moved for a test that would make the text too long, by a press on its track
// held down or by a drag of its knob: the notice comes once, however long the button is held, the
// slider stands where it stood, no test runs, nothing is marked changed, the drag is over (the undo
// history groups by event again), and the slider takes the next press.
TEST_F(SourceCommandsWindowTest, ATestTooLongForADocumentIsRefusedOnceWhileTheButtonIsHeld)
{
    const QString text = text_short_of_limit(1, LINE);
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "a drag of the knob" : "a press on the track, held");
        SourceWindow w(&delegate_scope_.delegate, text);
        ModalNoticePanels panels;
        LXSliderView *slider = w.nth()->slider();
        w.controller->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.controller->window()));
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.tickPosition = slider->tickPosition();
        option.tickInterval = slider->tickInterval();
        option.subControls = QStyle::SC_All;
        const auto part = [&](QStyle::SubControl control) {
            return slider->style()->subControlRect(QStyle::CC_Slider, &option, control, slider);
        };
        const QRect groove = part(QStyle::SC_SliderGroove);
        // Right of the knob, which stands at the start: a press there steps up by one.
        const QPoint on_track(groove.right() - groove.width() / 4, groove.center().y());

        if (drag) {
            // To 3 or so: every line of the text has gaps then.
            const QRect knob = part(QStyle::SC_SliderHandle);
            QTest::mousePress(slider, Qt::LeftButton, {}, knob.center());
            QTest::mouseMove(slider, knob.center() + QPoint((groove.width() - knob.width()) * 3 / 20, 0));
        } else {
            QTest::mousePress(slider, Qt::LeftButton, {}, on_track);
        }
        // The button stays down. A track press would step on after half a second: the refused
        // press has ended the stepping, so nothing more comes however long it is held.
        QTRY_COMPARE(panels.notices.size(), 1);
        EXPECT_EQ(repeat_action(*slider), QAbstractSlider::SliderNoAction);
        EXPECT_EQ(slider->value(), 0);
        EXPECT_FALSE(slider->isSliderDown());
        EXPECT_FALSE(platform::UserGesture::isRunning());
        EXPECT_FALSE(w.nth()->preview_mode());
        EXPECT_TRUE(w.text() == text);
        EXPECT_FALSE(w.undo()->canUndo());
        EXPECT_FALSE(w.document->isDocumentEdited());
        EXPECT_FALSE(pane_button(w.nth()->confirm_pane(), QStringLiteral("cancel"))->isEnabled());
        EXPECT_EQ(w.nth()->label()->text(), QStringLiteral("Move the slider to choose n"));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, on_track);

        // The window answers: the next press is refused once too.
        QTest::mouseClick(slider, Qt::LeftButton, {}, on_track);
        QTRY_COMPARE(panels.notices.size(), 2);
        EXPECT_EQ(slider->value(), 0);
    }
}

TEST_F(SourceCommandsWindowTest, ARefusedNthWordTestKeepsTheTestShownBefore)
{
    // Every 20th word of a paragraph of 200 fits, every 2nd does not.
    const QString text = text_short_of_limit(20000, QStringLiteral("wort ").repeated(199) + QStringLiteral("wort\n"));
    SourceWindow w(&delegate_scope_.delegate, text);
    NoticePanels panels;
    move_slider(w, 20);
    ASSERT_TRUE(w.nth()->preview_mode());
    const QString every_20 = w.text();
    ASSERT_GT(every_20.size(), text.size());
    EXPECT_TRUE(panels.notices.isEmpty());

    move_slider(w, 2);
    EXPECT_EQ(panels.notices.size(), 1);
    EXPECT_TRUE(w.text() == every_20);
    EXPECT_TRUE(w.nth()->preview_mode());
    EXPECT_EQ(w.nth()->slider()->value(), 20);
    EXPECT_EQ(w.nth()->label()->text(), QStringLiteral("Gap every 20-nth word"));

    click(w, pane_button(w.nth()->confirm_pane(), QStringLiteral("cancel")));
    EXPECT_TRUE(w.text() == text);
}

}  // namespace
