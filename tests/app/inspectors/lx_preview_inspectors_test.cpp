// The controls of the Gaps, Hints and Task inspectors as a new document shows them, and one change
// of each control: written into the own document's setting, its preview rebuilt, undo and redo
// reaching control, setting and preview, while a second document in its own window is untouched.

#include "preview_inspectors_support.hpp"

#include "mosansview/lx_inspector/lx_inspector_view_controller.hpp"
#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"

#include <QAbstractItemView>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace preview_inspectors;
using namespace window_test;
using Key = LXExerciseKey;

namespace {

// ---- the controls of a new document ----

struct ControlCase {
    QString entry;
    QString name;
    const char *kind;
    QString title;            // English; shown by check boxes and labels, else tool tip and accessible name
    QString tooltip;          // English; the title when empty
    QVariant shown;           // what the control shows in a new document
    QString accessible = {};  // English; the title when empty
};

std::ostream &operator<<(std::ostream &out, const ControlCase &c)
{
    return out << c.entry.toStdString() << "/" << c.name.toStdString();
}

QString defaulted(const QString &english)
{
    return loc_str(english);
}

std::vector<ControlCase> control_cases()
{
    return {
        {GAP_SETUP, Key::GAP_SIZING_MODE, "LXRadioButton", "Size gaps…", {}, 0},
        {GAP_SETUP, "gap_length_label", "LXLabelView", "Length: 2 * word-length", {}, "Length: 2 * word-length"},
        // The slider's accessible name says the length: the sizing group's binding sets its value,
        // and its handler relabels once the slider is there.
        {GAP_SETUP, Key::GAP_LENGTH, "LXSliderView", "Length of gaps", {}, 2, "Length: 2 * word-length"},
        {GAP_SETUP, Key::GAP_FILL_CHARACTER, "LXTextField", "Gap fill character: ", {}, "_"},
        {GAP_SETUP, Key::GAP_NUMBER_GAPS, "LXCheckboxView", "Number gaps", {}, 0},
        {GAP_SETUP, Key::HINT_MULTIPLE_WORDS, "LXCheckboxView", "Hint multiple words",
         "Hint multiple words in gap with whitespace", 1},
        {GAP_SETUP, Key::GAP_SHOW_CREDITS, "LXCheckboxView", "credits", "Show credits behind gaps", 1},
        {HINT_SETUP, Key::HINT_SHOW_MODE, "LXPopUpButton", "Show hints…", {}, 0},
        {HINT_SETUP, "hint_distractors_label", "LXLabelView", "distractors", {}, "distractors"},
        {HINT_SETUP, Key::HINT_DISTRACTORS_LIST, "LXTextField", "Add distractors (enter separated by comma)", {}, ""},
        // The label says the count the slider shows, as the length's label does.
        {HINT_SETUP,
         "hint_text_distractors_number_label",
         "LXLabelView",
         "Random distractors from text",
         {},
         "Random distractors from text: 0",
         "Random distractors from text: 0"},
        {HINT_SETUP, Key::HINT_TEXT_DISTRACTORS_NUMBER, "LXSliderView", "Random distractors from text",
         "Add random text distractors", 0},
        {HINT_SETUP, Key::HINT_OBFUSCATE_MODE, "LXPopUpButton", "Obfuscate words by…", {}, 0},
        {HINT_SETUP, Key::HINT_REMOVE_PUNCTUATION, "LXCheckboxView", "Remove punctuation", {}, 1},
        {HINT_SETUP, Key::HINT_LOWER_CASE, "LXCheckboxView", "Convert hints to lowercase", {}, 1},
        {TASK_SETUP, Key::INCLUDE_TASK, "LXCheckboxView", "Include task", {}, 1},
        {TASK_SETUP, "task_text_label", "LXLabelView", "Task text", {}, "Task text"},
        {TASK_SETUP, Key::TASK_TEXT, "LXWrappingTextField", "Task text", {}, "Fill the gaps with the following words"},
        {TASK_SETUP, Key::TASK_SHOW_CREDITS, "LXCheckboxView", "Show total credits in task", {}, 1},
        {TASK_SETUP, Key::INCLUDE_KEY, "LXCheckboxView", "Include key", {}, 1},
        {TASK_SETUP, Key::NUMBER_PARAGRAPHS, "LXCheckboxView", "Number paragraphs", {}, 0},
        {TASK_SETUP, Key::SCRAMBLE_PARAGRAPHS, "LXCheckboxView", "Scramble paragraphs", {}, 0},
        {TASK_SETUP, "scramble_task_text_label", "LXLabelView", "Scramble task text", {}, "Scramble task text"},
        {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT, "LXWrappingTextField", "Scramble task",
         "Text to add to the task for scramble instructions", "and bring the paragraphs into the correct order"},
    };
}

class PreviewInspectorsTest : public EnglishWindowsTest {};

TEST_F(PreviewInspectorsTest, ControlsOfANewDocumentInOrderWithKindTitleAndValue)
{
    PreviewWindow window(&delegate_scope_.delegate);
    const std::vector<ControlCase> cases = control_cases();
    for (const QString &entry : {GAP_SETUP, HINT_SETUP, TASK_SETUP}) {
        QStringList expected;
        for (const ControlCase &c : cases) {
            if (c.entry == entry)
                expected << c.name;
        }
        EXPECT_EQ(inspector(window.controller(), entry)->content_view()->contained_views().keys(), expected)
            << entry.toStdString();
    }
    EXPECT_EQ(inspector(window.controller(), GAP_SETUP)->ui_title(), "Gaps");
    EXPECT_EQ(inspector(window.controller(), HINT_SETUP)->ui_title(), "Hints");
    EXPECT_EQ(inspector(window.controller(), TASK_SETUP)->ui_title(), "Task");

    for (const ControlCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        QWidget *control = window.control(c.entry, c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        const QString title = defaulted(c.title);
        const QString tooltip = c.tooltip.isEmpty() ? title : defaulted(c.tooltip);
        // A label is read by the text it shows; every other control by its accessible name.
        const QString name = qobject_cast<QLabel *>(control) ? spoken_name(control) : control->accessibleName();
        EXPECT_EQ(name, c.accessible.isEmpty() ? title : defaulted(c.accessible));
        EXPECT_EQ(control->toolTip(), tooltip);
        if (auto *box = qobject_cast<QAbstractButton *>(control))
            EXPECT_EQ(box->text(), title);
        EXPECT_EQ(settled(shown_value(control)), settled(c.shown));
        // A control named after a setting shows that setting.
        if (LXConfigObject *setting = window.model()->value_for_key(c.name))
            EXPECT_EQ(settled(shown_value(control)), settled(setting->value()));
    }
}

TEST_F(PreviewInspectorsTest, ChoiceOptionsInOrderWithTheirTags)
{
    PreviewWindow window(&delegate_scope_.delegate);
    auto *sizing = qobject_cast<LXRadioButton *>(window.control(GAP_SETUP, Key::GAP_SIZING_MODE));
    ASSERT_EQ(sizing->number_of_rows(), 2);
    EXPECT_EQ(sizing->cells()[0]->text(), "proportionally");
    EXPECT_EQ(sizing->tag_of(sizing->cells()[0]), LXTextProcessor::GAP_PROPORTIONAL_SIZING);
    EXPECT_EQ(sizing->cells()[1]->text(), "equally");
    EXPECT_EQ(sizing->tag_of(sizing->cells()[1]), LXTextProcessor::GAP_EQUAL_SIZING);

    const std::vector<std::pair<QString, QStringList>> popups{
        {Key::HINT_SHOW_MODE,
         {"before text", "behind gaps (grammar tests, mc tests)", "behind text (with folding mark)",
          "behind text (no folding mark)", "no hints"}},
        {Key::HINT_OBFUSCATE_MODE, {"don't obfuscate", "anagrams", "remove vowels", "remove consonants"}},
    };
    for (const auto &[name, titles] : popups) {
        auto *popup = qobject_cast<LXPopUpButton *>(window.control(HINT_SETUP, name));
        ASSERT_EQ(popup->count(), titles.size()) << name.toStdString();
        for (int i = 0; i < popup->count(); ++i) {
            EXPECT_EQ(popup->itemText(i), titles[i]);
            EXPECT_EQ(popup->tag_at(i), i) << "the tags are the generator's constants, in order";
        }
    }
}

// A document whose settings differ from the defaults opens with its own values shown; a stored
// task text is shown as stored, "%" characters included.
TEST_F(PreviewInspectorsTest, StoredSettingsShowInTheControlsOfTheDocumentsWindow)
{
    struct Stored {
        QString entry;
        QString key;
        QVariant value;
    };
    const std::vector<Stored> stored{
        {HINT_SETUP, Key::HINT_SHOW_MODE, qint64(2)},
        {HINT_SETUP, Key::HINT_OBFUSCATE_MODE, qint64(3)},
        {GAP_SETUP, Key::GAP_FILL_CHARACTER, QString(".")},
        {TASK_SETUP, Key::NUMBER_PARAGRAPHS, true},
        {TASK_SETUP, Key::TASK_TEXT, QString("Lies 100% genau, 50%% reicht %@ nicht")},
        {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT, QString("und ordne die Absätze")},
    };
    PreviewWindow window(&delegate_scope_.delegate, QStringLiteral("A _cat_."), [&](LXTextProcessingConfig *model) {
        for (const Stored &s : stored)
            model->value_for_key(s.key)->set_value(s.value);
    });
    for (const Stored &s : stored)
        EXPECT_EQ(settled(shown_value(window.control(s.entry, s.key))), settled(s.value)) << s.key.toStdString();
    auto *shown = qobject_cast<LXPopUpButton *>(window.control(HINT_SETUP, Key::HINT_SHOW_MODE));
    EXPECT_EQ(shown->currentText(), "behind text (with folding mark)");
    auto *obfuscate = qobject_cast<LXPopUpButton *>(window.control(HINT_SETUP, Key::HINT_OBFUSCATE_MODE));
    EXPECT_EQ(obfuscate->currentText(), "remove consonants");
}

// ---- one change of each control ----

struct ChangeCase {
    QString entry;
    QString name;
    std::function<void(QWidget *)> operate;  // what the teacher does
    QVariant after;                          // the setting afterwards
};

std::ostream &operator<<(std::ostream &out, const ChangeCase &c)
{
    return out << c.entry.toStdString() << "/" << c.name.toStdString();
}

void click(QWidget *control)
{
    qobject_cast<QAbstractButton *>(control)->click();
}

void choose_cell(QWidget *control, int row)
{
    qobject_cast<LXRadioButton *>(control)->cells()[row]->click();
}

void choose_item(QWidget *control, int index)
{
    auto *popup = qobject_cast<LXPopUpButton *>(control);
    popup->setCurrentIndex(index);
    emit popup->activated(index);
}

void step_slider(QWidget *control, int steps)
{
    auto *slider = qobject_cast<LXSliderView *>(control);
    for (int i = 0; i < steps; ++i)
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

// Replaces the text as the teacher does, then ends the editing with Return.
void enter_text(QWidget *field, const QString &text)
{
    QMetaObject::invokeMethod(field, "selectAll");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

std::vector<ChangeCase> change_cases()
{
    return {
        {GAP_SETUP, Key::GAP_SIZING_MODE, [](QWidget *c) { choose_cell(c, 1); }, qint64(1)},
        {GAP_SETUP, Key::GAP_LENGTH, [](QWidget *c) { step_slider(c, 3); }, 5},
        {GAP_SETUP, Key::GAP_FILL_CHARACTER, [](QWidget *c) { enter_text(c, "."); }, "."},
        {GAP_SETUP, Key::GAP_NUMBER_GAPS, click, true},
        {GAP_SETUP, Key::HINT_MULTIPLE_WORDS, click, false},
        {GAP_SETUP, Key::GAP_SHOW_CREDITS, click, false},
        {HINT_SETUP, Key::HINT_SHOW_MODE, [](QWidget *c) { choose_item(c, 4); }, 4},
        {HINT_SETUP, Key::HINT_DISTRACTORS_LIST, [](QWidget *c) { enter_text(c, "dog"); }, "dog"},
        {HINT_SETUP, Key::HINT_TEXT_DISTRACTORS_NUMBER, [](QWidget *c) { step_slider(c, 2); }, 2},
        {HINT_SETUP, Key::HINT_OBFUSCATE_MODE, [](QWidget *c) { choose_item(c, 2); }, 2},
        {HINT_SETUP, Key::HINT_REMOVE_PUNCTUATION, click, false},
        {HINT_SETUP, Key::HINT_LOWER_CASE, click, false},
        {TASK_SETUP, Key::INCLUDE_TASK, click, false},
        {TASK_SETUP, Key::TASK_TEXT, [](QWidget *c) { enter_text(c, "Fill in 100%"); }, "Fill in 100%"},
        {TASK_SETUP, Key::TASK_SHOW_CREDITS, click, false},
        {TASK_SETUP, Key::INCLUDE_KEY, click, false},
        {TASK_SETUP, Key::NUMBER_PARAGRAPHS, click, true},
        {TASK_SETUP, Key::SCRAMBLE_PARAGRAPHS, click, true},
        {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT, [](QWidget *c) { enter_text(c, ""); }, ""},
    };
}

// Two documents, each in its own window in the preview mode; the second was made last, so it is
// "the current" one while the first one's controls are used.
TEST_F(PreviewInspectorsTest, EachChangeReachesTheOwnSettingAndPreviewWithUndoAndRedo)
{
    for (const ChangeCase &c : change_cases()) {
        SCOPED_TRACE(testing::PrintToString(c));
        PreviewWindow mine(&delegate_scope_.delegate);
        PreviewWindow other(&delegate_scope_.delegate);
        QWidget *control = mine.control(c.entry, c.name);
        QWidget *other_control = other.control(c.entry, c.name);
        const QVariant before = settled(mine.setting(c.name));
        ASSERT_EQ(settled(shown_value(control)), before);
        PreviewWatch preview(mine.controller());
        PreviewWatch other_preview(other.controller());
        ChangeRecorder changes(mine.model());

        c.operate(control);
        mine.settle();
        EXPECT_EQ(settled(mine.setting(c.name)), settled(c.after));
        EXPECT_EQ(settled(shown_value(control)), settled(c.after));
        EXPECT_TRUE(changes.keys().contains(c.name));
        EXPECT_TRUE(preview.refreshed());
        EXPECT_EQ(settled(other.setting(c.name)), before) << "the other document keeps its setting";
        EXPECT_EQ(settled(shown_value(other_control)), before);
        EXPECT_FALSE(other_preview.refreshed()) << "the other window's preview stays";
        EXPECT_FALSE(other.undo()->canUndo());

        preview.reset();
        mine.undo()->undo();
        EXPECT_EQ(settled(mine.setting(c.name)), before);
        EXPECT_EQ(settled(shown_value(control)), before);
        EXPECT_TRUE(preview.refreshed()) << "undo";

        preview.reset();
        mine.undo()->redo();
        EXPECT_EQ(settled(mine.setting(c.name)), settled(c.after));
        EXPECT_EQ(settled(shown_value(control)), settled(c.after));
        EXPECT_TRUE(preview.refreshed()) << "redo";
        EXPECT_FALSE(other_preview.refreshed());
    }
}

// A switch shows in the exercise: the preview is rebuilt from the setting as it now is.
TEST_F(PreviewInspectorsTest, ThePreviewFollowsTheSettingItShows)
{
    PreviewWindow window(&delegate_scope_.delegate);
    PreviewWatch preview(window.controller());
    ASSERT_TRUE(preview.text().contains("Fill the gaps with the following words"));
    click(window.control(TASK_SETUP, Key::INCLUDE_TASK));
    EXPECT_FALSE(preview.text().contains("Fill the gaps with the following words"));
    window.settle();
    window.undo()->undo();
    EXPECT_TRUE(preview.text().contains("Fill the gaps with the following words"));
}

// What the teacher does to choose the option a choice shows already: a click on the chosen radio
// button (where it takes clicks: its circle and title), or the pop-up's menu opened and its
// highlighted (current) entry taken with Return.
void choose_shown_option(QWidget *control)
{
    if (auto *radio = qobject_cast<LXRadioButton *>(control)) {
        QRadioButton *cell = radio->selected_cell();
        QStyleOptionButton option;
        option.initFrom(cell);
        option.text = cell->text();
        const QRect clickable = cell->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, clickable.center());
        return;
    }
    auto *popup = qobject_cast<LXPopUpButton *>(control);
    popup->showPopup();
    QTest::keyClick(popup->view(), Qt::Key_Return);
}

// A choice of the option that is chosen already changes nothing: no setting is written, the
// document gets no undo step and stays unchanged, and the preview is not rebuilt; after a real
// choice, choosing that option again adds no second step.
TEST_F(PreviewInspectorsTest, ChoosingTheChosenOptionAgainIsNoChange)
{
    struct ChoiceCase {
        QString entry;
        QString name;
        std::function<void(QWidget *)> choose_another;
    };
    const std::vector<ChoiceCase> cases{
        {GAP_SETUP, Key::GAP_SIZING_MODE, [](QWidget *c) { choose_cell(c, 1); }},
        {HINT_SETUP, Key::HINT_SHOW_MODE, [](QWidget *c) { choose_item(c, 4); }},
        {HINT_SETUP, Key::HINT_OBFUSCATE_MODE, [](QWidget *c) { choose_item(c, 2); }},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        PreviewWindow window(&delegate_scope_.delegate);
        QWidget *control = window.control(c.entry, c.name);
        const QVariant before = window.setting(c.name);
        PreviewWatch preview(window.controller());
        ChangeRecorder changes(window.model());

        choose_shown_option(control);
        window.settle();
        EXPECT_EQ(window.setting(c.name), before);
        EXPECT_TRUE(changes.records.empty());
        EXPECT_EQ(window.undo()->undoCount(), 0);
        EXPECT_FALSE(window.document->isDocumentEdited());
        EXPECT_FALSE(preview.refreshed());

        c.choose_another(control);
        window.settle();
        ASSERT_NE(window.setting(c.name), before);
        const int steps = window.undo()->undoCount();
        choose_shown_option(control);
        window.settle();
        EXPECT_EQ(window.undo()->undoCount(), steps) << "the option chosen just now, chosen again";
    }
}

// Every title, option and tool tip of the three inspectors reads differently in German.
TEST_F(PreviewInspectorsTest, EveryTextOfTheInspectorsHasItsGermanTranslation)
{
    auto texts = [this](const QString &language) {
        platform::Bundle::main().setLanguage(language);
        PreviewWindow window(&delegate_scope_.delegate);
        QStringList result;
        for (const QString &entry : {GAP_SETUP, HINT_SETUP, TASK_SETUP}) {
            LXInspectorView *view = inspector(window.controller(), entry);
            result << view->ui_title();
            for (QWidget *control : view->content_view()->contained_views().views()) {
                result << control->toolTip();
                if (auto *button = qobject_cast<QAbstractButton *>(control))
                    result << button->text();
                // A label is read by its text; every other control by its accessible name.
                if (auto *label = qobject_cast<LXLabelView *>(control))
                    result << label->text();
                else
                    result << control->accessibleName();
                if (auto *radio = qobject_cast<LXRadioButton *>(control)) {
                    for (QRadioButton *cell : radio->cells())
                        result << cell->text();
                }
                if (auto *popup = qobject_cast<LXPopUpButton *>(control)) {
                    for (int i = 0; i < popup->count(); ++i)
                        result << popup->itemText(i);
                }
            }
        }
        return result;
    };
    const QStringList english = texts(QStringLiteral("en"));
    const QStringList german = texts(QStringLiteral("de"));
    ASSERT_EQ(english.size(), german.size());
    for (qsizetype i = 0; i < english.size(); ++i)
        EXPECT_NE(german[i], english[i]) << "no German for: " << english[i].toStdString();
}

}  // namespace
