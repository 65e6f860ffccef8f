// Undo exactness on one document in a real window: a seeded run of random user operations (typing,
// paste, delete, gap and ungap, remove all gaps, the n-th word test, the C-test, word-class gapping,
// and the controls of the Gaps, Hints and Task inspectors), each through the path the teacher uses,
// then undo all and redo all. At every step boundary the text (in its exact form), every setting of
// both models and the changed mark must be what they were after that step.
//
// Typing that continues where the last typing ended joins the editor's typing run, so two typing
// steps may share one undo step; the state expected at an undo count is the state after the last
// operation that left that count. Any other operation that changes the document must add a step.
//
// KESTRO_UNDO_OPS and KESTRO_UNDO_SEED run one longer replay (e.g. 10000 operations); a failure
// prints the seed and the operations up to it.

#include "../inspectors/preview_inspectors_support.hpp"
#include "../inspectors/source_inspectors_support.hpp"
#include "notice_panels.hpp"

#include "linguistics/lx_source_text_config.hpp"
#include "platform/foundation/bundle.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Key = LXExerciseKey;
using preview_inspectors::GAP_SETUP;
using preview_inspectors::HINT_SETUP;
using preview_inspectors::TASK_SETUP;
using source_inspectors::pane_button;
constexpr LXViewMode PREVIEW = LXViewMode::Preview;
constexpr LXViewMode SOURCE = LXViewMode::Source;

// What must come back exactly.
struct State {
    QString text;
    QVariantList processing;
    QVariantList source;
    bool edited = false;
    bool operator==(const State &) const = default;
};

// A setting as stored, with its type: an undo that brings back 1 as a double is not exact.
// The one-line or wrapping text field the widget is; null for any other widget.
QWidget *text_field(QWidget *widget)
{
    if (qobject_cast<LXTextField *>(widget) || qobject_cast<LXWrappingTextField *>(widget))
        return widget;
    return nullptr;
}

QVariant typed(const QVariant &value)
{
    return QVariantList{QString::fromLatin1(value.typeName()), value};
}

QVariantList settings_of(const LXConfigModel &model)
{
    QVariantList values;
    for (const auto &[key, setting] : model.config_values())
        values << QVariant(QVariantList{key, typed(setting->value())});
    return values;
}

// The entries that differ, one per line.
std::string difference(const State &expected, const State &actual)
{
    std::ostringstream out;
    if (expected.text != actual.text)
        out << "text expected \"" << expected.text.toStdString() << "\"\n     got \"" << actual.text.toStdString()
            << "\"\n";
    if (expected.edited != actual.edited)
        out << "edited expected " << expected.edited << " got " << actual.edited << "\n";
    const auto compare = [&out](const QVariantList &e, const QVariantList &a) {
        for (qsizetype i = 0; i < std::min(e.size(), a.size()); ++i) {
            if (e[i] != a[i]) {
                const QVariantList ev = e[i].toList()[1].toList();
                const QVariantList av = a[i].toList()[1].toList();
                out << e[i].toList()[0].toString().toStdString() << " expected " << ev[0].toString().toStdString()
                    << ":" << ev[1].toString().toStdString() << " got " << av[0].toString().toStdString() << ":"
                    << av[1].toString().toStdString() << "\n";
            }
        }
    };
    compare(expected.processing, actual.processing);
    compare(expected.source, actual.source);
    return out.str();
}

const QStringList WORDS = {
    QStringLiteral("Haus"),  QStringLiteral("the"),    QStringLiteral("Kinder"), QStringLiteral("spielen"),
    QStringLiteral("gern"),  QStringLiteral("Straße"), QStringLiteral("old"),    QStringLiteral("book"),
    QStringLiteral("schön"), QStringLiteral("reads"),  QStringLiteral("she"),    QStringLiteral("quickly"),
    QStringLiteral("über"),  QStringLiteral("Äpfel"),  QStringLiteral("_"),      QStringLiteral("."),
    QStringLiteral(", "),    QStringLiteral("\n"),     QStringLiteral("  "),     QStringLiteral("_gap_"),
};
// Inserted through a cursor: characters a key event cannot carry whole.
const QStringList CURSOR_TEXTS = {
    QStringLiteral("😀"),
    QStringLiteral("𝔸"),
    QStringLiteral("e\u0301"),
    QStringLiteral("\u2028"),
    QStringLiteral("Ünïcödé _😀_ "),
};

// The controls of the preview's inspectors that the run uses, each named after its setting.
struct Control {
    QString entry;
    QString name;
};
const std::vector<Control> CONTROLS = {
    {GAP_SETUP, Key::GAP_SIZING_MODE},
    {GAP_SETUP, Key::GAP_LENGTH},
    {GAP_SETUP, Key::GAP_FILL_CHARACTER},
    {GAP_SETUP, Key::GAP_NUMBER_GAPS},
    {GAP_SETUP, Key::HINT_MULTIPLE_WORDS},
    {GAP_SETUP, Key::GAP_SHOW_CREDITS},
    {HINT_SETUP, Key::HINT_SHOW_MODE},
    {HINT_SETUP, Key::HINT_DISTRACTORS_LIST},
    {HINT_SETUP, Key::HINT_TEXT_DISTRACTORS_NUMBER},
    {HINT_SETUP, Key::HINT_OBFUSCATE_MODE},
    {HINT_SETUP, Key::HINT_REMOVE_PUNCTUATION},
    {HINT_SETUP, Key::HINT_LOWER_CASE},
    {TASK_SETUP, Key::INCLUDE_TASK},
    {TASK_SETUP, Key::TASK_TEXT},
    {TASK_SETUP, Key::TASK_SHOW_CREDITS},
    {TASK_SETUP, Key::INCLUDE_KEY},
    {TASK_SETUP, Key::NUMBER_PARAGRAPHS},
    {TASK_SETUP, Key::SCRAMBLE_PARAGRAPHS},
    {TASK_SETUP, Key::SCRAMBLE_TASK_TEXT},
};

const QString START_TEXT = QStringLiteral(
    "Er liest heute das alte Buch. She quickly reads the old _book_.\n"
    "Yesterday the children played together in the garden behind their school, and afterwards everybody went "
    "home.\nDie Kinder spielen gern im _Garten_ hinter der Schule.");

class Session {
public:
    Session(window_test::FakeDelegate *delegate, unsigned seed) : random_(seed), window_(delegate, START_TEXT) {}

    platform::UndoManager &undo() const { return *window_.document->undoManager(); }

    State state() const
    {
        State s;
        s.text = window_.document->text_storage()->string();
        s.processing = settings_of(*window_.document->text_processing_config());
        s.source = settings_of(*window_.document->source_text_config());
        s.edited = window_.document->isDocumentEdited();
        return s;
    }

    // What must hold in every state: the editor's gap index is the pairing of the text read afresh,
    // the window's Undo and Redo items follow the history, and each control of the preview's
    // inspectors (while the preview is shown) shows its setting.
    testing::AssertionResult consistent() const
    {
        LXSourceTextviewController *source = window_.controller->src_text_controller();
        const QString plain = window_.document->text_storage()->plainString();
        if (source->gaps() != LXSourceTextviewController::gap_spans(plain))
            return testing::AssertionFailure() << "the gap index differs from the text's gaps";
        const platform::UndoManager &history = undo();
        for (const auto &[title, can] : {std::pair("Undo", history.canUndo()), std::pair("Redo", history.canRedo())}) {
            const QAction *item = window_test::edit_item(*window_.controller, title);
            if (item && item->isEnabled() != can)
                return testing::AssertionFailure() << "the menu item " << title << " is "
                                                   << (item->isEnabled() ? "on" : "off") << " against the history";
        }
        if (window_.controller->current_view_mode() != PREVIEW)
            return testing::AssertionSuccess();
        for (const Control &c : CONTROLS) {
            QWidget *widget = preview_inspectors::control(window_.controller, c.entry, c.name);
            const QVariant shown = preview_inspectors::settled(preview_inspectors::shown_value(widget));
            QVariant stored = preview_inspectors::settled(window_.model_value(c.name));
            // A slider's knob cannot leave its range: a length kept from the other sizing shows clamped.
            if (auto *slider = qobject_cast<LXSliderView *>(widget))
                stored = std::clamp(stored.toInt(), slider->minimum(), slider->maximum());
            if (shown != stored)
                return testing::AssertionFailure()
                       << c.name.toStdString() << " shows " << shown.toString().toStdString() << ", the setting holds "
                       << stored.toString().toStdString();
        }
        return gap_length_follows_sizing();
    }

    // The length slider's range and label follow the sizing: 5 to 30 characters for equal gaps,
    // 1 to 20 times the word's length for proportional ones, widened (never past 1..30) to hold a
    // stored length the other sizing left, so the knob stands where the label says.
    testing::AssertionResult gap_length_follows_sizing() const
    {
        auto *slider =
            qobject_cast<LXSliderView *>(preview_inspectors::control(window_.controller, GAP_SETUP, Key::GAP_LENGTH));
        auto *label = qobject_cast<LXLabelView *>(
            preview_inspectors::control(window_.controller, GAP_SETUP, QStringLiteral("gap_length_label")));
        const bool equal = window_.model_value(Key::GAP_SIZING_MODE).toInt() == LXTextProcessor::GAP_EQUAL_SIZING;
        const int length = int(window_.model_value(Key::GAP_LENGTH).toLongLong());
        const std::pair<int, int> stops = equal ? std::pair(5, 30) : std::pair(1, 20);
        const bool holds = slider->minimum() <= std::min(stops.first, length) && slider->minimum() >= 1 &&
                           slider->maximum() >= std::max(stops.second, length) && slider->maximum() <= 30;
        const QString text = QStringLiteral("Length: %1%2")
                                 .arg(window_.model_value(Key::GAP_LENGTH).toLongLong())
                                 .arg(equal ? QString() : QStringLiteral(" * word-length"));
        if (!holds || label->text() != text)
            return testing::AssertionFailure()
                   << "the length slider spans " << slider->minimum() << ".." << slider->maximum() << " and reads \""
                   << label->text().toStdString() << "\" under " << (equal ? "equal" : "proportional")
                   << " sizing and the length " << window_.model_value(Key::GAP_LENGTH).toString().toStdString();
        return testing::AssertionSuccess();
    }

    void to_mode(LXViewMode mode)
    {
        if (window_.controller->current_view_mode() != mode) {
            window_.controller->change_view_mode(mode);
            settle();
        }
    }

    int draw(int low, int high) { return pick(low, high); }

    // One step back (or forth) through the window's Undo (or Redo) item, as Ctrl+Z (or
    // Ctrl+Shift+Z) gives it; false when the history holds none.
    bool step_history(bool back)
    {
        platform::UndoManager &history = undo();
        if (back ? !history.canUndo() : !history.canRedo())
            return false;
        QAction *item = window_test::edit_item(*window_.controller, back ? "Undo" : "Redo");
        if (item)
            item->trigger();
        else if (back)
            history.undo();
        else
            history.redo();
        settle();
        return true;
    }

    // One random operation as the user makes it, with the event group closed after each event.
    // Returns its description and whether it is typing that may join the typing run before it.
    std::pair<std::string, bool> operate()
    {
        const int kind = pick(0, 99);
        if (kind < 18)
            return {type(), true};
        if (kind < 24)
            return {type_through_cursor(), false};
        if (kind < 32)
            return {erase(), true};
        if (kind < 38)
            return {paste(), false};
        if (kind < 50)
            return {gap(), false};
        if (kind < 53)
            return {remove_all_gaps(), false};
        if (kind < 58)
            return {nth(), false};
        if (kind < 61)
            return {ctest(), false};
        if (kind < 65)
            return {mark(), false};
        return {control(), false};
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <class T>
    const T &pick_of(const QList<T> &list)
    {
        return list[pick(0, int(list.size()) - 1)];
    }

    void settle() const
    {
        QCoreApplication::processEvents();
        window_.settle();
    }

    // Types `text` into `widget` one key event per character, as a keyboard with those keys would
    // (also for characters outside ASCII, which QTest's key tables do not hold); each key press is
    // an event of its own, closing its undo group.
    void type_keys(QWidget *widget, const QString &text)
    {
        for (QChar c : text) {
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(widget, Qt::Key_Return);
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(widget, &press);
                QApplication::sendEvent(widget, &release);
            }
            window_.settle();
        }
    }

    LXSourceTextView *editor()
    {
        to_mode(SOURCE);
        return window_.editor();
    }

    // A place in the plain text, never inside a surrogate pair.
    int place(const QString &text)
    {
        int at = pick(0, int(text.size()));
        if (at > 0 && at < text.size() && text[at].isLowSurrogate())
            --at;
        return at;
    }

    void select(LXSourceTextView *view, int from, int to)
    {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
    }

    // A random range of the plain text, at most `longest` long.
    std::pair<int, int> range(LXSourceTextView *view, int longest)
    {
        const QString text = view->toPlainText();
        const int from = place(text);
        int to = std::min(int(text.size()), from + pick(0, longest));
        if (to > from && to < text.size() && text[to].isLowSurrogate())
            ++to;
        select(view, from, to);
        return {from, to};
    }

    std::string type()
    {
        LXSourceTextView *view = editor();
        const QString text = view->toPlainText();
        // Often where the last typing ended, so that typing runs grow.
        int at = pick(0, 2) == 0 ? view->textCursor().position() : place(text);
        select(view, at, at);
        const QString typed_text = pick_of(WORDS) + (pick(0, 1) ? QStringLiteral(" ") : QString());
        type_keys(view, typed_text);
        settle();
        return "type \"" + typed_text.toStdString() + "\" at " + std::to_string(at);
    }

    std::string type_through_cursor()
    {
        LXSourceTextView *view = editor();
        const auto [from, to] = range(view, 4);
        const QString inserted = pick_of(CURSOR_TEXTS);
        QTextCursor cursor = view->textCursor();
        cursor.insertText(inserted);
        settle();
        return "insert \"" + inserted.toStdString() + "\" over " + std::to_string(from) + ".." + std::to_string(to);
    }

    std::string erase()
    {
        LXSourceTextView *view = editor();
        const auto [from, to] = range(view, 12);
        const bool backward = pick(0, 1);
        QTest::keyClick(view, backward ? Qt::Key_Backspace : Qt::Key_Delete);
        settle();
        return std::string(backward ? "backspace " : "delete ") + std::to_string(from) + ".." + std::to_string(to);
    }

    std::string paste()
    {
        LXSourceTextView *view = editor();
        const auto [from, to] = range(view, 6);
        QString clip;
        for (int i = pick(1, 4); i > 0; --i)
            clip += pick_of(WORDS) + QLatin1Char(' ');
        if (pick(0, 3) == 0)
            clip += QStringLiteral("\r\nzwei\r\n");
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        settle();
        return "paste \"" + clip.toStdString() + "\" over " + std::to_string(from) + ".." + std::to_string(to);
    }

    // Ctrl+G's menu item: a selection becomes a gap, a caret in a gap ungaps it.
    std::string gap()
    {
        LXSourceTextView *view = editor();
        std::string what;
        const std::vector<LXSourceTextviewController::GapSpan> gaps = window_.controller->src_text_controller()->gaps();
        if (!gaps.empty() && pick(0, 1)) {
            const auto &span = gaps[pick(0, int(gaps.size()) - 1)];
            const int at = pick(int(span.start), int(span.end) - 1);
            select(view, at, at);
            what = "ungap at " + std::to_string(at);
        } else {
            const auto [from, to] = range(view, 10);
            what = "gap " + std::to_string(from) + ".." + std::to_string(to);
        }
        QAction *item = window_test::edit_item(*window_.controller, "Turn selection into gap");
        if (item)
            item->trigger();
        else
            window_.controller->add_gap();
        settle();
        return what;
    }

    std::string remove_all_gaps()
    {
        const bool in_preview = pick(0, 1);
        to_mode(in_preview ? PREVIEW : SOURCE);
        QAction *item = window_test::edit_item(*window_.controller, "Remove all gaps");
        if (item)
            item->trigger();
        else
            window_.controller->remove_all_gaps();
        settle();
        return std::string("remove all gaps in the ") + (in_preview ? "preview" : "source");
    }

    // The n-th word test: the slider to n (a preview), then Apply.
    std::string nth()
    {
        editor();
        LXNthTestViewController *inspector = window_.nth();
        const int n = pick(1, 20);
        inspector->slider()->setSliderPosition(n);
        settle();
        QAbstractButton *submit = pane_button(inspector->confirm_pane(), QStringLiteral("submit"));
        if (submit->isEnabled())
            submit->click();
        settle();
        return "nth " + std::to_string(n) + " apply";
    }

    std::string ctest()
    {
        editor();
        CtestViewController *inspector = window_.ctest();
        pane_button(inspector->control(CtestViewController::BUTTON_PANE), CtestViewController::CTEST_BUTTON)->click();
        settle();
        return "ctest";
    }

    std::string mark()
    {
        editor();
        LanguageViewController *tagger = window_.tagger();
        LXPopUpButton *pop_up = tagger->pop_up();
        const int index = pick(0, pop_up->count() - 1);
        pop_up->setCurrentIndex(index);
        emit pop_up->activated(index);
        settle();
        pane_button(tagger->control(LanguageViewController::BUTTON_PANE), LanguageViewController::MARK_BUTTON)->click();
        settle();
        return "mark class " + std::to_string(pop_up->tag_at(index));
    }

    // One control of the preview's inspectors, used as the teacher does.
    std::string control()
    {
        to_mode(PREVIEW);
        const Control &c = CONTROLS[pick(0, int(CONTROLS.size()) - 1)];
        QWidget *widget = preview_inspectors::control(window_.controller, c.entry, c.name);
        std::string what = c.name.toStdString() + ": ";
        if (auto *radio = qobject_cast<LXRadioButton *>(widget)) {
            const int row = pick(0, int(radio->cells().size()) - 1);
            radio->cells()[row]->click();
            what += "cell " + std::to_string(row);
        } else if (auto *pop_up = qobject_cast<LXPopUpButton *>(widget)) {
            const int index = pick(0, pop_up->count() - 1);
            pop_up->setCurrentIndex(index);
            emit pop_up->activated(index);
            what += "item " + std::to_string(index);
        } else if (auto *slider = qobject_cast<LXSliderView *>(widget)) {
            const int steps = pick(1, 3);
            const bool up = pick(0, 1);
            for (int i = 0; i < steps; ++i) {
                slider->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
                settle();
            }
            what += (up ? "+" : "-") + std::to_string(steps);
        } else if (QWidget *field = text_field(widget)) {
            static const QStringList entries = {QStringLiteral("."),
                                                QStringLiteral("*"),
                                                QStringLiteral("dog, cat"),
                                                QStringLiteral("Fill in 100%"),
                                                QString(),
                                                QStringLiteral("ä ö ü"),
                                                QStringLiteral("%@ und %%")};
            const QString entry = pick_of(entries);
            field->setFocus();
            QMetaObject::invokeMethod(field, "selectAll");
            QTest::keyClick(field, Qt::Key_Backspace);
            window_.settle();
            type_keys(field, entry);
            // The editing ends with Return or as the focus leaves the field.
            if (pick(0, 1)) {
                QTest::keyClick(field, Qt::Key_Return);
                what += "\"" + entry.toStdString() + "\" return";
            } else {
                QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(field, &leave);
                what += "\"" + entry.toStdString() + "\" focus out";
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->click();
            what += "click";
        }
        settle();
        return what;
    }

    struct Window : source_inspectors::SourceWindow {
        using SourceWindow::SourceWindow;
        QVariant model_value(const QString &key) const
        {
            return document->text_processing_config()->value_for_key(key)->value();
        }
    };

    std::mt19937 random_;
    // A gap the editor refuses (its markup would read otherwise) is told by a notice, recorded here.
    NoticePanels panels_;
    Window window_;
};

class UndoExactnessTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    // Runs `count` operations from `seed`, then undoes and redoes all, checking every boundary.
    void exercise(unsigned seed, int count)
    {
        Session run(&delegate_scope_.delegate, seed);
        std::vector<std::string> done;
        // states[c]: the state expected when the history holds c undo steps; none for a count
        // inside an operation of several steps (only an operation's ends are checked).
        std::vector<std::optional<State>> states{run.state()};
        ASSERT_FALSE(states[0]->edited);
        ASSERT_EQ(run.undo().undoCount(), 0);
        const auto replay = [&done, seed] {
            std::ostringstream out;
            out << "seed " << seed << ", operations:\n";
            for (std::size_t i = 0; i < done.size(); ++i)
                out << "  " << i << ": " << done[i] << "\n";
            return out.str();
        };

        const auto check = [&](const char *direction) {
            const std::size_t at = std::size_t(run.undo().undoCount());
            if (at >= states.size())
                return testing::AssertionFailure() << direction << " beyond the recorded history\n" << replay();
            if (!states[at])
                return testing::AssertionSuccess();
            if (testing::AssertionResult held = run.consistent(); !held)
                return held << " after " << direction << " to " << at << " steps\n" << replay();
            const State now = run.state();
            if (now == *states[at])
                return testing::AssertionSuccess();
            return testing::AssertionFailure() << direction << " to " << at << " steps:\n"
                                               << difference(*states[at], now) << replay();
        };

        // Mid-run the teacher also steps back and forth (the Undo and Redo items) and goes on from
        // there: the steps undone are dropped by the next change.
        const auto step_history = [&] {
            const int back = run.draw(1, 4);
            const int forth = run.draw(0, back);
            std::string what = "undo " + std::to_string(back) + ", redo " + std::to_string(forth);
            done.push_back(what);
            for (int k = 0; k < back + forth; ++k) {
                const bool undoing = k < back;
                if (!run.step_history(undoing))
                    continue;
                if (testing::AssertionResult held = check(undoing ? "undo" : "redo"); !held)
                    return held;
            }
            return testing::AssertionSuccess();
        };

        for (int i = 0; i < count; ++i) {
            const State before = run.state();
            const int steps_before = run.undo().undoCount();
            // The step count this operation starts from is an end of an operation from now on.
            if (!states[std::size_t(steps_before)])
                states[std::size_t(steps_before)] = before;
            if (run.draw(0, 99) < 4) {
                ASSERT_TRUE(step_history());
                continue;
            }
            const auto [what, may_join] = run.operate();
            done.push_back(what);
            ASSERT_TRUE(run.consistent()) << replay();
            const State after = run.state();
            const int steps = run.undo().undoCount();
            ASSERT_GE(steps, steps_before) << replay();
            if (steps == steps_before) {
                // No step: the document is as it was, or typing grew the typing run's step (which
                // drops what could be redone).
                if (!may_join) {
                    ASSERT_EQ(after, before) << "changed without an undo step:\n"
                                             << difference(before, after) << replay();
                }
                if (after != before) {
                    ASSERT_FALSE(run.undo().canRedo()) << "a change left a redo step\n" << replay();
                    states.resize(std::size_t(steps) + 1);
                }
                states[std::size_t(steps)] = after;
                continue;
            }
            ASSERT_FALSE(run.undo().canRedo()) << "a change left a redo step\n" << replay();
            // What lay beyond the start (undone steps) is gone; counts inside the operation are unchecked.
            states.resize(std::size_t(steps_before) + 1);
            states.resize(std::size_t(steps));
            states.push_back(after);
        }

        // Undo and redo in either mode: the preview's controls must follow every step.
        run.to_mode(seed % 2 ? PREVIEW : SOURCE);
        const std::size_t end = std::size_t(run.undo().undoCount());
        const std::size_t top = end + std::size_t(run.undo().redoCount());
        if (!states[end])
            states[end] = run.state();
        ASSERT_EQ(top + 1, states.size()) << replay();
        while (run.undo().canUndo()) {
            run.undo().undo();
            run.undo().closeEventGroup();
            ASSERT_TRUE(check("undo"));
        }
        ASSERT_EQ(run.undo().undoCount(), 0);
        ASSERT_EQ(run.state(), *states[0]) << difference(*states[0], run.state()) << replay();

        while (run.undo().canRedo()) {
            run.undo().redo();
            run.undo().closeEventGroup();
            ASSERT_TRUE(check("redo"));
        }
        ASSERT_EQ(std::size_t(run.undo().undoCount()), top);
        ASSERT_EQ(run.state(), *states[top]) << difference(*states[top], run.state()) << replay();
    }

    window_test::DelegateScope delegate_scope_;
    window_test::MainMenuScope menu_scope_;
};

TEST_F(UndoExactnessTest, RandomOperationsUndoAndRedoExactly)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        exercise(seed, 300);
        if (HasFatalFailure())
            return;
    }
}

// A longer replay on demand: KESTRO_UNDO_OPS operations from KESTRO_UNDO_SEED (default 1).
TEST_F(UndoExactnessTest, LongRunFromTheEnvironment)
{
    const int count = qEnvironmentVariableIntValue("KESTRO_UNDO_OPS");
    if (count <= 0)
        GTEST_SKIP() << "set KESTRO_UNDO_OPS (and KESTRO_UNDO_SEED) for a longer run";
    bool given = false;
    const unsigned seed = qEnvironmentVariable("KESTRO_UNDO_SEED").toUInt(&given);
    exercise(given ? seed : 1u, count);
}

}  // namespace
