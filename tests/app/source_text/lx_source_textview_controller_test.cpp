/*
 * Checks the controller behind the source text view by loading text, running a command or an edit
 * on it, and comparing the text and the controller's gap list with an independent pairing by
 * regex_gaps. Small tests use an Editor, which joins a document, a controller and a view; the
 * later ones open a whole window. A change reaches the gap list at once, but the figures are
 * recounted on a later turn of the event loop, so tests settle or process events before they read
 * them. Undo is checked as strictly as the command itself: one step back must restore the text and
 * clear the edited mark. Each test builds its own documents, and the random ones use fixed seeds,
 * so a failure repeats.
 */
#include "source_text/lx_source_textview_controller.hpp"

#include "../text_processor/gap_rule_cases.hpp"
#include "../window/window_test_support.hpp"
#include "document/lx_kestro_document.hpp"
#include "editor_fixture.hpp"
#include "linguistics/lx_nth_test_controller.hpp"
#include "linguistics/lx_nth_test_processor.hpp"
#include "linguistics/lx_word_edges.hpp"
#include "notice_panels.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "platform/text/icu_text.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_text_attribute_table.hpp"
#include "source_text/lx_text_statistics.hpp"
#include "text_processor/lx_gap_syntax.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Compares the controller's own scan with the regular expression on 3000 short random texts. Short
// texts over few characters make the awkward cases frequent: touching markers, a lone marker at
// the end, gaps holding only blanks or a line break.
TEST(GapSpans, PairAsTheGapRegexDoes)
{
    QRandomGenerator random(12);
    // The marker is listed twice, so two draws in five give one and most texts of some length hold
    // several to pair.
    const QString alphabet = QStringLiteral("_a \n_");
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // bounded(14) excludes its bound, so lengths run from 0 to 13 and the empty text is tried
        // as well.
        const int length = int(random.bounded(14));
        for (int i = 0; i < length; ++i)
            text += alphabet[int(random.bounded(alphabet.size()))];
        // ASSERT stops at the first difference, and the text is printed with it, since the round
        // number alone would not show which markers were paired wrongly.
        ASSERT_EQ(LXSourceTextviewController::gap_spans(text), regex_gaps(text)) << text.toStdString();
    }
}

// Turns the start and end pairs of a table row into the list type the controller returns, so that
// the two can be compared with one EXPECT_EQ. The order of the row is kept, and it has to be the
// order of the text.
Gaps row_gaps(const GapRuleCase &c)
{
    Gaps gaps;
    for (const auto &[start, end] : c.gaps)
        gaps.push_back({start, end});
    return gaps;
}

// Every row of the shared table: the spans of a text, and the gaps of an editor showing it, read
// at once and typed into it one character at a time.
TEST(GapSpans, PairEveryRowOfTheGapRuleTable)
{
    for (const GapRuleCase &c : gap_rule_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LXSourceTextviewController::gap_spans(c.text), row_gaps(c));
        // Two ways to the same state: this editor gets the text whole, the one below it gets one
        // edit per character, so its gap list has to survive every unfinished stage, such as an
        // opening marker without a closing one.
        Editor shown(c.text);
        // Braces are needed here: with parentheses the line would declare a function named typed.
        Editor typed{QString()};
        QTextCursor cursor(typed.view()->document());
        // The cursor stands at the start of an empty document and moves behind what it inserts, so
        // the characters arrive in reading order.
        for (const QChar character : c.text)
            cursor.insertText(QString(character));
        for (Editor *editor : {&shown, &typed}) {
            // The editor keeps a line break as a paragraph break: a row whose text it reads back
            // otherwise is held to the pairing of the text it holds.
            if (editor->text() == c.text)
                EXPECT_EQ(editor->controller.gaps(), row_gaps(c));
            else
                EXPECT_EQ(editor->controller.gaps(), LXSourceTextviewController::gap_spans(editor->text()));
        }
    }
}

// ---- caret rules of add_gap (selected_gap? decides between ungap and gap_selection) ----

struct AddGapCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char *name;
    QString text;
    // Positions count characters of the text, markers included; start equal to end is a bare
    // caret, and end is the position behind the last selected character.
    int start;
    int end;
    // A result equal to the text means that the command must do nothing; the test then skips its
    // checks of undo.
    QString result;
    int caret;  // the caret (selection start) afterwards; -1: not checked
};

// GoogleTest finds this function through the argument's namespace and prints the row's name in
// failures instead of the bytes of the struct.
void PrintTo(const AddGapCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddGapTable : public ::testing::TestWithParam<AddGapCase> {};

// One call both makes and removes gaps, depending on where the selection lies. For "a house b"
// with the caret at 4 the word at 2 to 7 is wrapped, giving "a _house_ b", and the caret must land
// at 9, just behind the closing marker at 8.
TEST_P(AddGapTable, TogglesOneUndoableGap)
{
    const AddGapCase &c = GetParam();
    NoticePanels panels;
    Editor editor(c.text);
    editor.select(c.start, c.end);
    editor.controller.add_gap();
    EXPECT_EQ(editor.text(), c.result);
    if (c.caret >= 0) {
        EXPECT_EQ(editor.view()->cursor_loc(), c.caret);
    }
    // The gap list is read without a turn of the event loop in between, so it has to be right as
    // soon as the command returns.
    EXPECT_EQ(editor.controller.gaps(), regex_gaps(editor.text()));
    // A refused command leaves no step in the history, so there is nothing to undo.
    if (c.result == c.text)
        return;
    EXPECT_TRUE(editor.document.isDocumentEdited());
    // A single undo has to restore everything, including inner gaps that were dissolved on the way
    // to the new one; a command split into several steps would leave the text half restored and
    // the document marked as edited.
    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.text(), c.text);
    EXPECT_FALSE(editor.document.isDocumentEdited());
    EXPECT_EQ(editor.controller.gaps(), regex_gaps(c.text));
}

// The positions are worked out by hand. In "the _big/large [size] (2cr)_ house" the selection 0 to
// 34 is the whole text; the inner gap shrinks to its first answer, "big", and the result "_the big
// house_" is 15 long, which is the expected caret. In "a _b_ c _d_" the selection 0 to 9 ends just
// behind the second gap's opening marker at 8; that marker is left out, and the new gap "_a b c_"
// ends at 7.
INSTANTIATE_TEST_SUITE_P(
    , AddGapTable,
    ::testing::Values(
        AddGapCase{"caret_inside_gap", "a _house_ b", 4, 4, "a house b", -1},
        AddGapCase{"full_stop_behind_gap_kept_once", "a _house_. b", 5, 5, "a house. b", -1},
        AddGapCase{"ungap_trims_ascii_space", "_ house _", 3, 3, "house", -1},
        AddGapCase{"ungap_keeps_no_break_space", QStringLiteral("_\u00a0house _"), 3, 3, QStringLiteral("\u00a0house"),
                   -1},
        AddGapCase{"alternatives_leave_the_first", "_house/home_", 2, 2, "house", -1},
        AddGapCase{"caret_in_hint_removes_the_whole_gap", "_house[building] (2cr)_", 9, 9, "house", -1},
        AddGapCase{"caret_before_opening_marker_is_in_the_gap", "a _house_ b", 2, 2, "a house b", -1},
        AddGapCase{"caret_after_closing_marker_selects_the_gap_as_word", "a _house_ b", 9, 9, "a house b", -1},
        AddGapCase{"word_at_caret_becomes_gap_caret_behind_it", "a house b", 4, 4, "a _house_ b", 9},
        AddGapCase{"caret_at_word_start", "word rest", 0, 0, "_word_ rest", 6},
        AddGapCase{"caret_at_word_end", "word rest", 4, 4, "_word_ rest", 6},
        AddGapCase{"caret_between_spaces_inserts_empty_markers", "a  b", 2, 2, "a __ b", 4},
        AddGapCase{"empty_text", "", 0, 0, "__", 2},
        AddGapCase{"selection_dissolves_inner_gap", "the _big_ house", 0, 15, "_the big house_", 15},
        AddGapCase{"inner_gap_leaves_its_answer", "the _big/large [size] (2cr)_ house", 0, 34, "_the big house_", 15},
        AddGapCase{"selection_starting_in_gap_ungaps", "x _ab_ y", 3, 7, "x ab y", -1},
        // "_" is a word character: a bare caret selects both touching gaps and unwraps the first.
        AddGapCase{"touching_gaps_are_one_word", "_a__a_", 4, 4, "a_a_", -1},
        AddGapCase{"gap_identity_second_of_two_touching", "_a__a_", 4, 5, "_a_a", -1},
        AddGapCase{"gap_identity_first_of_two_touching", "_a__a_", 1, 2, "a_a_", -1},
        AddGapCase{"gap_over_line_break_is_one_gap", "x _one\ntwo_ y", 5, 5, "x one two y", -1},
        // The partly covered gap's marker would stay in the new gap's answer, and the markers would
        // pair otherwise: no gap is made.
        AddGapCase{"partly_covered_gap_makes_no_gap", "one _two_ three", 0, 6, "one _two_ three", -1},
        // The marker of a gap the selection takes only in part stays outside, and pairs as before.
        AddGapCase{"whole_gap_and_part_of_another", "a _b_ c _d_", 0, 9, "_a b c_ _d_", 7},
        AddGapCase{"selection_from_inside_a_gap_ungaps_it", "one _two_ three", 6, 15, "one two three", -1},
        // White space at the ends of a selection stays outside the gap; white space alone makes none.
        AddGapCase{"trailing_blank_stays_outside", "the swimming pool on", 4, 18, "the _swimming pool_ on", 19},
        AddGapCase{"blanks_and_line_break_at_both_ends", "one  two\nthree", 3, 9, "one  _two_\nthree", 10},
        AddGapCase{"no_break_space_at_the_end", QStringLiteral("10\u00a0km"), 0, 3, QStringLiteral("_10_\u00a0km"), 4},
        AddGapCase{"white_space_alone_makes_no_gap", "a \n\t b", 1, 5, "a \n\t b", -1},
        // So does the sentence's punctuation, while an abbreviation keeps its full stop; a
        // selection of punctuation alone is gapped as it is.
        AddGapCase{"closing_punctuation_stays_outside", QStringLiteral("Er ging hinaus.“ Dann"), 8, 16,
                   QStringLiteral("Er ging _hinaus_.“ Dann"), 16},
        AddGapCase{"opening_and_closing_marks_stay_outside", QStringLiteral("Sie rief „Komm!“"), 9, 16,
                   QStringLiteral("Sie rief „_Komm_!“"), 16},
        AddGapCase{"several_words_in_brackets", "see (the notes below). Then", 4, 22, "see (_the notes below_). Then",
                   22},
        AddGapCase{"punctuation_alone_is_gapped", "a , b", 2, 3, "a _,_ b", 5},
        AddGapCase{"abbreviation_keeps_its_full_stop", "I met Mr. Smith.", 6, 9, "I met _Mr._ Smith.", 11},
        AddGapCase{"word_at_caret_takes_the_abbreviations_full_stop", "I met Mr. Smith.", 7, 7, "I met _Mr._ Smith.",
                   11},
        AddGapCase{"selected_abbreviation_without_its_full_stop", "Wir gehen z.B. heim.", 10, 13,
                   "Wir gehen _z.B._ heim.", 16},
        AddGapCase{"sentence_full_stop_not_taken", "I met him. Then", 6, 9, "I met _him_. Then", 11},
        // A word at a sentence's end is no abbreviation, though a list holds it; the word at the
        // caret is the whole word the caret stands in, an initialism and a possessive included.
        AddGapCase{"word_that_is_listed_at_a_sentences_end", "Wir schreiben einen Test. Er", 21, 21,
                   "Wir schreiben einen _Test_. Er", 26},
        AddGapCase{"quoted_word_at_a_sentences_end", "She said \"Go.\" Then", 10, 14, "She said \"_Go_.\" Then", 14},
        AddGapCase{"letter_that_is_a_word_at_a_sentences_end", "and so did I. Then", 11, 11, "and so did _I_. Then",
                   14},
        AddGapCase{"caret_on_the_first_letter_of_an_initialism", "The U.S. army", 4, 4, "The _U.S._ army", 10},
        AddGapCase{"caret_on_the_last_letter_of_an_initialism", "The U.S. army", 6, 6, "The _U.S._ army", 10},
        AddGapCase{"caret_in_an_abbreviation_with_inner_full_stops", "Wir gehen z.B. heim.", 12, 12,
                   "Wir gehen _z.B._ heim.", 16},
        AddGapCase{"number_keeps_its_percent_sign", "Es sind 5,5 %. Gut", 8, 14, "Es sind _5,5 %_. Gut", 15},
        AddGapCase{"caret_in_a_possessive", "the students' books", 5, 5, "the _students'_ books", 15}),
    [](const auto &info) { return std::string(info.param.name); });

// A gap is unwrapped only if the selection holds both its markers. Ending at 9, the selection has
// the opening marker of the second gap but not the closing one, so that marker stays in the
// returned text as an ordinary character.
TEST(GapCommands, SelectedGapTextUnwrapsWholeGapsOnly)
{
    Editor editor(QStringLiteral("a _b_ c _d_ e"));
    editor.select(0, 9);  // "a _b_ c _"
    EXPECT_EQ(editor.controller.selected_gap_text(), QStringLiteral("a b c _"));
    // Two characters more take in "d" and its closing marker, so the second gap is whole and loses
    // its markers too.
    editor.select(0, 11);
    EXPECT_EQ(editor.controller.selected_gap_text(), QStringLiteral("a b c d"));
}

// Removing a gap keeps its first answer and drops alternatives and hints, so "_d/e[f]_" becomes
// "d". The marker before "h" has no partner; it is text and has to stay.
TEST(GapCommands, RemoveAllGapsLeavesTheAnswersKeepsALoneMarkerAndIsOneStep)
{
    Editor editor(QStringLiteral("a _b_ c _d/e[f]_ g _h"));
    editor.controller.remove_all_gaps();
    EXPECT_EQ(editor.text(), QStringLiteral("a b c d g _h"));
    // The caret goes to the end of the shortened text; a position kept from the longer text could
    // lie beyond it.
    EXPECT_EQ(editor.view()->cursor_loc(), editor.text().size());
    // Two gaps were removed, yet one undo has to bring back both.
    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.text(), QStringLiteral("a _b_ c _d/e[f]_ g _h"));
}

// Line ends of two characters must survive both the command and its undo.
TEST(GapCommands, RemoveAllGapsKeepsCrLfLineEnds)
{
    Editor editor{QString()};
    editor.document.setString(QStringLiteral("a _b_\r\nc _d_\r\n"));
    editor.controller.update_text_coloring();
    editor.controller.remove_all_gaps();
    // Compared on the storage's own string, so that a "\r\n" turned into a single line break would
    // show.
    EXPECT_EQ(editor.document.text_storage()->string(), QStringLiteral("a b\r\nc d\r\n"));
    editor.document.undoManager()->undo();
    EXPECT_EQ(editor.document.text_storage()->string(), QStringLiteral("a _b_\r\nc _d_\r\n"));
}

// ---- the edit hook, from the controller's side ----

struct Edit {
    const char *name;
    QString text;
    int start;
    int end;
    QString typed;
    // The expected third argument of recolour_requested. In the table it is true where the edit
    // falls inside a gap or adds or removes a marker, and false where it stays outside; a letter
    // typed directly behind a closing marker counts as outside.
    bool structural;
};

void PrintTo(const Edit &c, std::ostream *os)
{
    *os << c.name;
}

class EditHookTable : public ::testing::TestWithParam<Edit> {};

// Takes one edit through do, undo and redo and makes the same demands on each: one recolouring
// request with a narrow range, a gap list that is right at once, and one later recount.
TEST_P(EditHookTable, EachChangeRecoloursWhatItTouchedAndRecountsOnce)
{
    const Edit &e = GetParam();
    Editor editor(e.text);
    editor.settle();
    // Created after the first settle, so requests made while the editor was opened are not in the
    // list.
    QSignalSpy recolour(&editor.controller, &LXSourceTextviewController::recolour_requested);

    auto check = [&](const char *step, const QString &expected) {
        SCOPED_TRACE(step);
        // Read after the edit has happened but before the event loop has run. A recount made
        // directly inside the edit would already be in this number, and the check for one more
        // below would fail.
        const int counted = editor.controller.counter_updates();
        EXPECT_EQ(editor.text(), expected);
        EXPECT_EQ(editor.controller.gaps(), regex_gaps(expected));
        // Exactly one request per step. takeFirst empties the list again, so the next step starts
        // from zero.
        ASSERT_EQ(recolour.size(), 1);
        const QList<QVariant> args = recolour.takeFirst();
        // The touched window, trimmed to what differs: it lies within the edit.
        EXPECT_GE(args[0].toInt(), e.start);
        // The longer of the two lengths is used because undo puts the removed text back and redo
        // the typed one. For "paste_across_gaps" these are 8 and 3 characters from position 5, so
        // the second argument may be at most 13 in all three steps.
        EXPECT_LE(args[1].toInt(), e.start + std::max<int>(e.typed.size(), e.end - e.start));
        EXPECT_EQ(args[2].toBool(), e.structural);
        // Settled twice, so that a recount which wrongly queues another one would be seen as well.
        editor.settle();
        editor.settle();
        EXPECT_EQ(editor.controller.counter_updates(), counted + 1);
        EXPECT_EQ(editor.shown_figures(), figures_of(expected));
    };

    // The expected text is worked out on a plain string, apart from the editor, and serves for the
    // edit and for the redo.
    QString after = e.text;
    after.replace(e.start, e.end - e.start, e.typed);
    editor.select(e.start, e.end);
    // The length of typed picks the way the edit enters: several characters at once as a paste,
    // none as a deletion through a cursor, a single one as a real key press. All have to reach the
    // controller in the same manner.
    if (e.typed.size() > 1) {
        editor.view()->insertPlainText(e.typed);  // a paste
    } else if (e.typed.isEmpty()) {
        QTextCursor cursor = editor.view()->textCursor();
        cursor.removeSelectedText();
    } else {
        QTest::keyClicks(editor.view(), e.typed);
    }
    check("edit", after);
    editor.document.undoManager()->undo();
    check("undo", e.text);
    editor.document.undoManager()->redo();
    check("redo", after);
}

// The rows differ in where the edit lies relative to the markers. In "marker_typed_at_top" a fifth
// marker is put before four that were paired, so the markers behind it pair differently although
// their own characters did not change.
INSTANTIATE_TEST_SUITE_P(, EditHookTable,
                         ::testing::Values(Edit{"typing_before_gap", "ab _cd_ ef", 1, 1, "x", false},
                                           Edit{"typing_after_gap", "ab _cd_ ef", 8, 8, "x", false},
                                           Edit{"typing_right_after_closing_marker", "ab _cd_", 7, 7, "x", false},
                                           Edit{"typing_inside_gap", "ab _cd_ ef", 5, 5, "x", true},
                                           Edit{"marker_typed_at_top", "ab _cd_ ef _gh_", 0, 0, "_", true},
                                           Edit{"marker_deleted", "ab _cd_ ef _gh_", 3, 4, "", true},
                                           Edit{"paste_across_gaps", "ab _cd_ ef _gh_ ij", 5, 13, "X_Y", true},
                                           Edit{"paste_outside_gaps", "ab _cd_ ef _gh_ ij", 8, 10, "word", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// QTextDocument reports a change of format through the same contentsChange signal as an edit of
// its text. Such a change moves no marker and no word, so it must cause neither a recolouring
// request nor a recount.
TEST(EditHook, FormatOnlyChangeIsIgnored)
{
    Editor editor(QStringLiteral("ab _cd_ ef"));
    editor.settle();
    QSignalSpy recolour(&editor.controller, &LXSourceTextviewController::recolour_requested);
    const int counted = editor.controller.counter_updates();
    QTextCursor cursor(platform::textDocumentOf(*editor.document.text_storage()));
    cursor.setPosition(0);
    // The range ends inside the gap, which spans 3 to 7, so the formatting even crosses a marker.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    editor.settle();
    EXPECT_EQ(recolour.size(), 0);
    EXPECT_EQ(editor.controller.counter_updates(), counted);
}

// Applies 400 random replacements through a cursor of the document and compares the gap list with
// a full scan after each one. An index updated in place could drift from the text unnoticed; here
// the first wrong step fails, with its round number.
TEST(EditHook, RandomEditsKeepTheGapIndexInStep)
{
    Editor editor(QStringLiteral("The _cat_ sat on _the_ mat.\nA _second_ line."));
    QRandomGenerator random(7);
    const QString alphabet = QStringLiteral("_ab \n_");
    for (int round = 0; round < 400; ++round) {
        const int length = int(editor.text().size());
        // The start may equal the length, which is an insertion at the end. If the text has become
        // empty, bounded(1) gives 0, which is still a valid position.
        const int start = int(random.bounded(length + 1));
        // Removes up to three characters, cut off at the end of the text, because a cursor cannot
        // be set beyond it. With up to two characters typed, a round may insert, delete, replace
        // or do nothing.
        const int end = std::min(length, start + int(random.bounded(4)));
        QString typed;
        for (int i = int(random.bounded(3)); i > 0; --i)
            typed += alphabet[int(random.bounded(alphabet.size()))];
        QTextCursor cursor(platform::textDocumentOf(*editor.document.text_storage()));
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(typed);
        ASSERT_EQ(editor.controller.gaps(), regex_gaps(editor.text())) << round;
    }
    // Undoing every step keeps it in step too.
    while (editor.document.undoManager()->canUndo()) {
        // The number of steps is left open, because neighbouring edits may be merged into one;
        // what counts is that the index is right after each undo and that the start text comes
        // back.
        editor.document.undoManager()->undo();
        ASSERT_EQ(editor.controller.gaps(), regex_gaps(editor.text()));
    }
    EXPECT_EQ(editor.text(), QStringLiteral("The _cat_ sat on _the_ mat.\nA _second_ line."));
}

// The inserted letter is no marker, and yet it creates a gap: at 12 it lands between the markers
// at 11 and 12. Looking only at the typed characters for a marker would therefore miss a change of
// pairing.
TEST(EditHook, LetterBetweenTwoLoneMarkersMakesAGap)
{
    Editor editor(QStringLiteral("ab _cd_ ef __"));
    QTextCursor cursor(platform::textDocumentOf(*editor.document.text_storage()));
    cursor.setPosition(12);
    cursor.insertText(QStringLiteral("x"));
    EXPECT_EQ(editor.controller.gaps(), regex_gaps(QStringLiteral("ab _cd_ ef _x_")));
}

// Five edits follow each other without a turn of the event loop, as in a fast paste or a command
// made of parts. They must lead to one recount, not five, since each recount goes over the text.
TEST(EditHook, CoalescesRecountsToOncePerTurn)
{
    Editor editor(QStringLiteral("one two"));
    editor.settle();
    const int counted = editor.controller.counter_updates();
    QTextCursor cursor(platform::textDocumentOf(*editor.document.text_storage()));
    for (int i = 0; i < 5; ++i)
        cursor.insertText(QStringLiteral("x "));
    editor.settle();
    EXPECT_EQ(editor.controller.counter_updates(), counted + 1);
}

// ---- statistics outlet, n-th test, own document ----

TEST(SourceTextviewController, SettingTheOutletRecountsWithoutMarking)
{
    LXKestroDocument document;
    document.setString(QStringLiteral("one _two_ three."));
    LXSourceTextviewController controller;
    // The controller is put together by hand here, without the Editor fixture: first the owner,
    // then the storage, then a pass over its text, and the counter view last.
    controller.set_owner(static_cast<LXDocumentInterface *>(&document));
    controller.set_text_storage(document.text_storage());
    controller.update_text_coloring();
    LXCounterView counter;
    // Connected before the outlet is set, because the figures travel in this signal; one sent
    // earlier would be lost to the counter.
    QObject::connect(&controller, &LXSourceTextviewController::statistics_changed, &counter,
                     &LXCounterView::show_statistics);
    // No turn of the event loop follows before the checks, so the figures must have arrived when
    // this call returns.
    controller.set_outline_view_outlet(&counter);
    EXPECT_EQ(counter.item_value(LXTextStatistics::GAPS), QStringLiteral("1"));
    // The markers are not words and do not split one: "one _two_ three." counts three.
    EXPECT_EQ(counter.item_value(LXTextStatistics::WORDS), QStringLiteral("3"));
    EXPECT_FALSE(document.isDocumentEdited());
}

// During a preview the text belongs to the n-th test. Ending the preview must put back the
// original text, make the view editable again and leave the document unmarked.
TEST(SourceTextviewController, ReadOnlyWhileAnNthPreviewRuns)
{
    Editor editor(QStringLiteral("one two three four five six seven"));
    LXNthTestController nth(static_cast<LXDocumentInterface *>(&editor.document), nullptr);
    editor.controller.set_nth_test_controller(&nth);
    ASSERT_TRUE(nth.nth_word_start_preview());
    nth.nth_word_update_preview(2);
    EXPECT_TRUE(editor.view()->isReadOnly());
    const QString previewed = editor.text();
    editor.select(0, 0);
    // Both commands are called on the controller directly, where the view's read-only state does
    // not stop them, so they have to refuse by themselves.
    editor.controller.add_gap();
    editor.controller.remove_all_gaps();
    EXPECT_EQ(editor.text(), previewed);
    editor.controller.end_nth_preview();
    EXPECT_FALSE(editor.view()->isReadOnly());
    EXPECT_EQ(editor.text(), QStringLiteral("one two three four five six seven"));
    EXPECT_FALSE(editor.document.isDocumentEdited());
}

// A step of the preview edits only the stretches that change: the paragraphs stay the same
// blocks, the gap index follows, and no step enters the document's history.
TEST(SourceTextviewController, NthPreviewStepsEditOnlyWhatChanges)
{
    // Forty paragraphs give room to tell an edit of single stretches from a replacement of the
    // whole text.
    QStringList lines;
    for (int line = 0; line < 40; ++line)
        lines << QStringLiteral("a line %1 of words, some short and a few longer ones").arg(line);
    const QString original = lines.join(u'\n');
    Editor editor(original);
    LXNthTestController nth(static_cast<LXDocumentInterface *>(&editor.document), nullptr);
    editor.controller.set_nth_test_controller(&nth);
    // Compared after each step: a preview that entered the history would let the user undo into a
    // text that was never accepted.
    const int undo_steps = editor.document.undoManager()->undoCount();
    QTextDocument *document = platform::textDocumentOf(*editor.document.text_storage());
    for (const int n : {3, 2, 5, 4, 7}) {
        // Marks each existing paragraph. Qt gives a new block the state -1, so a block that was
        // thrown away and rebuilt no longer carries the 7 and is counted below.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            block.setUserState(7);
        nth.nth_word_update_preview(n);
        editor.settle();
        LXNthTestProcessor expected;
        expected.set_src_string(original);
        // The processor takes the number of words left between two gaps, and 0 gaps every word; a
        // gap at each third word is therefore 2.
        expected.set_gap_every(n - 1);
        ASSERT_EQ(editor.text(), expected.process()) << n;
        EXPECT_EQ(editor.controller.gaps(), regex_gaps(editor.text())) << n;
        int rebuilt = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            rebuilt += block.userState() != 7;
        EXPECT_EQ(rebuilt, 0) << n;
        EXPECT_EQ(editor.document.undoManager()->undoCount(), undo_steps) << n;
    }
    // Cancelling after five steps has to lead back to the first text, not to that of the step
    // before.
    nth.nth_cancel();
    EXPECT_EQ(editor.text(), original);
    EXPECT_EQ(editor.controller.gaps(), Gaps{});
    EXPECT_FALSE(editor.document.isDocumentEdited());
}

// Submitting turns the preview into the document's text, so the figures and the gap list must now
// describe the gapped text.
TEST(SourceTextviewController, SubmittedNthTestIsRecounted)
{
    Editor editor(QStringLiteral("one two three four five six seven"));
    editor.settle();
    LXNthTestController nth(static_cast<LXDocumentInterface *>(&editor.document), nullptr);
    editor.controller.set_nth_test_controller(&nth);
    nth.nth_word_update_preview(2);
    ASSERT_TRUE(nth.nth_word_submit());
    editor.settle();
    EXPECT_EQ(editor.shown_figures(), figures_of(editor.text()));
    EXPECT_EQ(editor.controller.gaps(), regex_gaps(editor.text()));
    // Guards the comparison above, which would also hold if the submit had made no gap and both
    // lists were empty.
    EXPECT_FALSE(editor.controller.gaps().empty());
}

// With two editors open, a command must reach the document of its own controller and leave the
// other text and its edited mark alone.
TEST(SourceTextviewController, EachControllerEditsItsOwnDocument)
{
    Editor first(QStringLiteral("first text"));
    Editor second(QStringLiteral("second text"));
    // Text dropped into the second (background) window.
    QTextCursor cursor = second.view()->textCursor();
    cursor.setPosition(0);
    // textCursor() returns a copy, so moving it has no effect on the view until it is set again.
    second.view()->setTextCursor(cursor);
    second.view()->insertPlainText(QStringLiteral("dropped "));
    // "dropped " takes 8 characters, so 9 is a caret behind the first letter of "second".
    second.select(9, 9);
    second.controller.add_gap();
    EXPECT_EQ(second.text(), QStringLiteral("dropped _second_ text"));
    EXPECT_TRUE(second.document.isDocumentEdited());
    EXPECT_EQ(first.text(), QStringLiteral("first text"));
    EXPECT_FALSE(first.document.isDocumentEdited());
}

TEST(SourceTextView, ContextMenuStartsWithTheGapItemWithoutAKey)
{
    Editor editor(QStringLiteral("text"));
    // The caller owns the menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(editor.view()->create_context_menu(QPoint(1, 1)));
    ASSERT_FALSE(menu->actions().isEmpty());
    // Qt shows what follows the tab in the column for keys, which displays the key without binding
    // it.
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Turn selection into gap\tCtrl+G"));
    for (const QAction *action : menu->actions()) {
        // The keys are shown; bound, they would be the Edit menu's a second time and ambiguous.
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
}

// ---- a real document in an offscreen window ----

QVariantMap settings_of(LXKestroDocument &document)
{
    // Copies the values out, so that the settings of two moments can be compared after the
    // configuration has changed.
    QVariantMap values;
    for (const auto &[key, setting] : document.text_processing_config()->config_values())
        values.insert(key, setting->value());
    return values;
}

// The delegate and the menu are made before each test and taken down after it, the menu first.
// Windows are locals of the test body and so are gone before either.
class RealDocument : public ::testing::Test {
protected:
    window_test::DelegateScope delegate_scope;
    window_test::MainMenuScope menu_scope;
};

struct Language {
    const char *name;
    QString text;  // holds "book"/"Buch" for the gap commands
    QString word;
    // Some nouns of the text that must be gapped, not a full list: others may be gapped as well
    // without failing the test.
    QStringList nouns;
};

void PrintTo(const Language &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the fixture for windows with a parameter, so that the table runs on the same setting as
// the plain tests.
class RealDocumentTable : public RealDocument, public ::testing::WithParamInterface<Language> {};

// Runs a session of six text commands and one setting, then undoes it to the start and redoes it
// to the end. Text, settings, gap list and edited mark have to match at both ends.
TEST_P(RealDocumentTable, EveryCommandUndoesAndRedoesExactly)
{
    const Language &language = GetParam();
    const QString start = language.text;
    window_test::WindowedDocument made(start, &delegate_scope.delegate);
    LXKestroDocument &document = *made.document;
    LXSourceTextviewController &editor = *made.controller->src_text_controller();
    LXSourceTextView *view = editor.view();
    EXPECT_FALSE(document.isDocumentEdited());
    const QVariantMap settings_at_start = settings_of(document);
    platform::UndoManager &history = *document.undoManager();
    int steps = 0;
    // Runs one command and checks what each of them owes: a changed text, one recount, an edited
    // mark and a gap list in step. The recount is deferred, so the event loop has to run before
    // the counter is read.
    auto step = [&](const char *what, const std::function<void()> &act) {
        SCOPED_TRACE(what);
        const QString before = document.source_string();
        const int counted = editor.counter_updates();
        act();
        QCoreApplication::processEvents();
        EXPECT_NE(document.source_string(), before);
        EXPECT_EQ(editor.counter_updates(), counted + 1);
        EXPECT_TRUE(document.isDocumentEdited());
        EXPECT_EQ(editor.gaps(), regex_gaps(document.source_string()));
        // The side table that colours the text follows the same change.
        ASSERT_NE(editor.attribute_table(), nullptr);
        EXPECT_EQ(editor.attribute_table()->gap_count(), qsizetype(editor.gaps().size()));
        ++steps;
    };

    // Six key presses in one turn have to end as one recount here and as one undo step in the
    // count below.
    step("type", [&] {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(0);
        view->setTextCursor(cursor);
        QTest::keyClicks(view, QStringLiteral("Today "));
    });
    step("gap", [&] {
        QTextCursor cursor = view->textCursor();
        // One behind the start of the word, so the caret stands inside it.
        cursor.setPosition(int(document.source_string().indexOf(language.word)) + 1);
        view->setTextCursor(cursor);
        editor.add_gap();
    });
    EXPECT_TRUE(document.source_string().contains(QLatin1Char('_') + language.word + QLatin1Char('_')));
    step("ungap", [&] {
        QTextCursor cursor = view->textCursor();
        // The match now begins with the marker, so 2 skips that and the first letter.
        cursor.setPosition(int(document.source_string().indexOf(QLatin1Char('_') + language.word)) + 2);
        view->setTextCursor(cursor);
        editor.add_gap();
    });
    // A setting between the text commands: the same history takes it back.
    document.text_processing_config()->set_value_for_key(
        !settings_at_start.value(QStringLiteral("gap_number_gaps")).toBool(), QStringLiteral("gap_number_gaps"));
    // The setting is not run through step(), which demands a changed text. It was inverted rather
    // than given a fixed value, so it differs from the start whatever the default is, and it adds
    // one more step to the history.
    QCoreApplication::processEvents();
    const QString before_nouns = document.source_string();
    step("nouns", [&] { EXPECT_TRUE(editor.gap_all_for_tag(QStringLiteral("Noun"))); });
    const QString gapped = document.source_string();
    for (const QString &noun : language.nouns)
        EXPECT_TRUE(gapped.contains(QLatin1Char('_') + noun + QLatin1Char('_'))) << gapped.toStdString();
    EXPECT_NE(before_nouns, gapped);
    // Called on the window's controller this time, so the way from there down to the text
    // controller is covered too.
    step("remove all gaps", [&] { made.controller->remove_all_gaps(); });
    EXPECT_FALSE(document.source_string().contains(QLatin1Char('_')));
    // Starts from a text in which no marker is left, as the line above has made sure.
    step("ctest", [&] { EXPECT_TRUE(editor.create_ctest()); });

    const QString end = document.text_storage()->string();
    const QVariantMap settings_at_end = settings_of(document);
    // If the setting had not taken effect, the comparisons after undo and redo would pass without
    // proving anything.
    ASSERT_NE(settings_at_end, settings_at_start);

    int undone = 0;
    // Counts the undos instead of running a known number of them: six text commands and one
    // setting must give seven, so a command that left two steps or none would show.
    while (history.canUndo()) {
        history.undo();
        ++undone;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(undone, steps + 1);  // every text command and the setting: one step each
    // The start text has "\r\n" line ends, and they have to come back exactly.
    EXPECT_EQ(document.text_storage()->string(), start);
    EXPECT_EQ(settings_of(document), settings_at_start);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(editor.gaps(), regex_gaps(document.source_string()));

    while (history.canRedo())
        history.redo();
    QCoreApplication::processEvents();
    EXPECT_EQ(document.text_storage()->string(), end);
    EXPECT_EQ(settings_of(document), settings_at_end);
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_EQ(editor.gaps(), regex_gaps(document.source_string()));
}

// The gap steps look for the first match of the word, so it must not occur earlier in the text
// inside a longer one.
INSTANTIATE_TEST_SUITE_P(, RealDocumentTable,
                         ::testing::Values(Language{"English",
                                                    "The teacher reads a long book in the quiet house.\r\nThe children "
                                                    "sing a song about the green garden and the old tree.\r\n",
                                                    "book",
                                                    {"teacher", "house", "children"}},
                                           Language{
                                               "German",
                                               "Der Lehrer liest ein langes Buch in dem stillen Haus.\r\nDie Kinder "
                                               "singen ein Lied über den grünen Garten und den alten Baum.\r\n",
                                               "Buch",
                                               {"Lehrer", "Haus", "Kinder"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// A command that changes most of a long text leaves its layout to the event loop: the view stays
// where it was, what it shows is styled, and the step undoes exactly.
TEST_F(RealDocument, GappingALongTextKeepsTheViewAndUndoesExactly)
{
    QString start;
    for (int paragraph = 0; paragraph < 400; ++paragraph)
        start += QStringLiteral("Der Lehrer liest ein langes Buch in dem stillen Haus, die Kinder singen im Garten.\n");
    window_test::WindowedDocument made(start, &delegate_scope.delegate);
    LXKestroDocument &document = *made.document;
    LXSourceTextviewController &editor = *made.controller->src_text_controller();
    LXSourceTextView *view = editor.view();
    // A small fixed window, so that only a few of the 400 paragraphs are visible and the scroll
    // range is long.
    view->window()->resize(600, 400);
    QTextDocument *text = platform::textDocumentOf(*document.text_storage());
    // Qt lays out long texts bit by bit; asking for the last block's rectangle forces the rest.
    // Without it the scroll bar's maximum would still be growing, and its middle would not be the
    // middle of the text.
    text->documentLayout()->blockBoundingRect(text->lastBlock());  // the whole text laid out
    QCoreApplication::processEvents();
    QScrollBar *scroll = view->verticalScrollBar();
    // Makes sure there is a real distance to scroll; at a maximum near 0 the later check of the
    // position would hold for any behaviour.
    ASSERT_GT(scroll->maximum(), 1000);
    scroll->setValue(scroll->maximum() / 2);
    const int scrolled = scroll->value();

    ASSERT_TRUE(editor.gap_all_for_tag(QStringLiteral("Noun")));
    QCoreApplication::processEvents();
    const QString gapped = document.source_string();
    // Each paragraph holds the word once, so 400 matches show that the command reached the whole
    // text and not just the visible part.
    EXPECT_EQ(gapped.count(QStringLiteral("_Lehrer_")), 400);
    EXPECT_EQ(scroll->value(), scrolled);
    // Finds the paragraph in the middle of the window, to check what is really shown; the scroll
    // value alone could be right while the layout behind it was not.
    const QTextBlock shown = text->findBlock(view->cursorForPosition(view->viewport()->rect().center()).position());
    ASSERT_TRUE(shown.isValid());
    // The view stood halfway down, so a paragraph within the first quarter would mean that it had
    // jumped towards the top.
    EXPECT_GT(shown.position(), start.size() / 4);
    // These formats belong to the layout and not to the document's text, so colouring through them
    // adds nothing to the undo history.
    EXPECT_FALSE(shown.layout()->formats().isEmpty());  // its gaps coloured
    EXPECT_EQ(editor.attribute_table()->gap_count(), qsizetype(editor.gaps().size()));
    EXPECT_TRUE(document.isDocumentEdited());

    document.undoManager()->undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(document.text_storage()->string(), start);
    // Nothing is left to undo after one step, although the command changed every paragraph.
    EXPECT_FALSE(document.undoManager()->canUndo());
    document.undoManager()->redo();
    EXPECT_EQ(document.source_string(), gapped);
}

// Opening reads and colours the text, and neither may count as an edit, or closing an untouched
// document would ask to save it.
TEST_F(RealDocument, OpeningAWindowLeavesTheDocumentUnchanged)
{
    window_test::WindowedDocument made(QStringLiteral("_one_ two"), &delegate_scope.delegate);
    QCoreApplication::processEvents();
    EXPECT_FALSE(made.document->isDocumentEdited());
    EXPECT_EQ(made.controller->src_text_controller()->gaps(), regex_gaps(QStringLiteral("_one_ two")));
}

// Ctrl+G on a word whose gap would read as something else (the markup's "/" parts answers, "[..]"
// is a hint, "<..>" an appendix; a marker before it that closes no gap would close it) makes no gap: the text and its history stay as they
// were, and a notice names the word. Every other word, and an empty stretch, is gapped as before.
TEST(AddGapRefusal, AWordWhoseGapWouldReadOtherwiseIsNoGap)
{
    struct Case {
        QString text;
        int start;
        int end;
        QString result;  // the text itself: refused
    };
    // The lone marker in "photo_b.jpg" shows why order matters. With the caret in "page" behind
    // it, a new opening marker would be taken as its closing one, so the gap is refused; with
    // "page" in front, the new pair closes before the lone marker is reached, and the gap is made.
    const QList<Case> cases = {
        {"see https://example.com/a-b now", 8, 8, "see https://example.com/a-b now"},
        {"went/go", 0, 7, "went/go"},
        {"the list[0].size here", 6, 6, "the list[0].size here"},
        {"see photo_b.jpg and the page", 25, 25, "see photo_b.jpg and the page"},
        {"a __ b c", 7, 7, "a __ b c"},
        {"page and photo_b.jpg", 1, 1, "_page_ and photo_b.jpg"},
        {"mail anna@example.com now", 7, 7, "mail _anna@example.com_ now"},
        {"f(x)=y is", 0, 0, "_f(x)=y_ is"},
        {"a  b", 2, 2, "a __ b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        NoticePanels panels;
        Editor editor(c.text);
        editor.select(c.start, c.end);
        editor.controller.add_gap();
        EXPECT_EQ(editor.text(), c.result);
        // A refusal leaves the text as it was, so one comparison decides what is expected of the
        // edited mark and of the number of notices.
        const bool refused = c.result == c.text;
        EXPECT_EQ(editor.document.isDocumentEdited(), !refused);
        // ASSERT, because the first notice is read below and an empty list has none.
        ASSERT_EQ(panels.notices.size(), refused ? 1 : 0) << panels.notices.join(u'|').toStdString();
        if (refused)
            EXPECT_TRUE(panels.notices[0].contains(QStringLiteral("cannot be made into a gap")))
                << panels.notices[0].toStdString();
    }
}

// Ctrl+G on any word makes the gap the n-th word test makes of it, or, where that test leaves the
// word as it stands, none: one rule cuts for both, on words of every kind.
TEST(AddGapRefusal, TheGapOfAWordIsTheNthWordTestsGap)
{
    const QStringList texts = {
        "See https://example.com/a-b and write to anna@example.com today.",
        "Write to <anna@example.com> or <https://example.com/a>, it is *really* good.",
        "It was written by J. R. R. Tolkien and E. M. Forster.",
        "She read 'A Tale of Two Cities' and said 'Keep going.' Then the students' books came.",
        "Seine Frau ist 25. Die Kinder kamen am 3. Mai, z. B. mit 5,5 % mehr.",
    };
    for (const QString &text : texts) {
        // With 0 words left between gaps the test tries every word, so a single run shows for each
        // word whether it can be gapped and where its gap is cut.
        LXNthTestProcessor every_word;
        every_word.set_src_string(text);
        every_word.set_gap_every(0);
        const QString gapped = every_word.process();
        // Each gap of the test, as a stretch of the text without markers.
        QList<std::pair<qsizetype, qsizetype>> test_gaps;
        // Counts the markers passed so far, to turn positions in the gapped text into positions in
        // the plain one. In "_a_ _b_" the gaps are 0 to 3 and 4 to 7; the first becomes 0 to 1,
        // and the second, less the two markers before it and its own two at the end, 2 to 3, which
        // is "b" in "a b".
        qsizetype markers = 0;
        for (const auto &gap : regex_gaps(gapped)) {
            test_gaps.append({gap.start - markers, gap.end - markers - 2});
            markers += 2;
        }
        const LXWordEdges edges(text);
        for (const LXWordEdges::Word &word : edges.words()) {
            // Puts the caret on the first letter or digit of the word, past an opening quote or
            // bracket, where the caret might count as belonging to something else.
            qsizetype letter = word.part.start;
            while (letter < word.part.end && !text[letter].isLetterOrNumber())
                ++letter;
            // A word without a letter or digit offers no such place and is passed over.
            if (letter == word.part.end)
                continue;
            SCOPED_TRACE(text.sliced(word.extent.start, word.extent.end - word.extent.start).toStdString());
            NoticePanels panels;
            // A new editor for each word, so that the gap of one word cannot change how the next
            // is read.
            Editor editor(text);
            editor.select(int(letter), int(letter));
            editor.controller.add_gap();
            // A stretch includes its start but not its end, so a letter directly behind a gap does
            // not belong to it.
            const auto gap = std::find_if(test_gaps.cbegin(), test_gaps.cend(),
                                          [&](const auto &g) { return g.first <= letter && letter < g.second; });
            QString expected = text;
            if (gap != test_gaps.cend())
                expected.insert(gap->second, u'_').insert(gap->first, u'_');
            EXPECT_EQ(editor.text(), expected);
            // A word the n-th test leaves alone must be refused here with exactly one notice, and
            // a gapped word must raise none.
            EXPECT_EQ(panels.notices.size(), gap == test_gaps.cend() ? 1 : 0);
        }
    }
}

}  // namespace
