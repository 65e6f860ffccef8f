/*
 * Checks how a controller turns an exercise, a list of tagged sections, into the styled document
 * of its preview view, and how that view then behaves. Helpers read fonts and paragraph styles
 * back from the finished document and compare them with constants. Later tests type, paste, scroll
 * and reparent the view, and ask whether the preview holds changes. A long exercise is written in
 * portions: setString() returns after the first, the event loop writes the rest, and reading the
 * string, Select All or a press on a scroll bar finishes it at once.
 */
#include "preview/lx_preview_textview_controller.hpp"

#include "formats/lx_color.hpp"
#include "formats/lx_exercise_typesetter.hpp"
#include "message_capture.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/random_source.hpp"
#include "text_processor/lx_exercise_settings.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "vanishing_mime_data.hpp"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Exercise = LXTextProcessor::Exercise;
using Style = LXParagraphStyle;

// The character format of the character at `position` (a paragraph break included).
QTextCharFormat format_at(QTextDocument *document, int position)
{
    // Block positions count the break that ends a paragraph: "T" at position 0 has length 2, its
    // break is position 1, and Qt keeps that break's format as the next block's charFormat(). For
    // the last block next() is invalid and gives an empty format.
    const QTextBlock block = document->findBlock(position);
    if (position == block.position() + block.length() - 1)
        return block.next().charFormat();  // the break that ends the block
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position >= fragment.position() && position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return {};
}

// Asks which properties were set, not which font results: a format without them still yields a
// font, the default one, and could not be told from a styled run.
bool has_font(const QTextCharFormat &format)
{
    return format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontPointSize) ||
           format.hasProperty(QTextFormat::FontWeight);
}

bool is_task_font(const QTextCharFormat &format)
{
    // value(0) gives an empty string when no family is set, so an unstyled format compares unequal
    // instead of reading past the list's end.
    return format.fontFamilies().toStringList().value(0) == QLatin1String("Helvetica") &&
           format.fontPointSize() == 12.0 && format.fontWeight() == QFont::Bold;
}

bool is_text_font(const QTextCharFormat &format)
{
    return format.fontFamilies().toStringList().value(0) == QLatin1String("Geneva") && format.fontPointSize() == 11.0 &&
           format.fontWeight() == QFont::Normal;
}

// Reads the two measures from their own properties, because lineHeight() holds only the one
// distance made of both and they cannot be got back from it.
Style style_of(const QTextBlockFormat &format)
{
    return Style{format.alignment(), format.doubleProperty(Style::LineSpacingProperty),
                 format.doubleProperty(Style::LineHeightMultipleProperty)};
}

// The members are alignment, line spacing and line height multiple, in the order style_of() fills
// them.
const Style kTask{Qt::AlignLeft, 1.0, 1.0};
const Style kHints{Qt::AlignHCenter, 1.6, 1.2};
const Style kText{Qt::AlignLeft, 1.6, 1.2};
// Differs from kText only in the line spacing, 2.0 against 1.6, so that number alone tells a typed
// paragraph from one of the gap text.
const Style kSource{Qt::AlignLeft, 2.0, 1.2};

TEST(PreviewFontStyle, FontsAndParagraphStylesOfTheTable)
{
    const QFont task = LXPreviewFontStyleModule::task_font();
    EXPECT_EQ(task.family(), QStringLiteral("Helvetica"));
    EXPECT_EQ(task.pointSizeF(), 12.0);
    EXPECT_EQ(task.weight(), QFont::Bold);
    const QFont text = LXPreviewFontStyleModule::text_font();
    EXPECT_EQ(text.family(), QStringLiteral("Geneva"));
    EXPECT_EQ(text.pointSizeF(), 11.0);
    EXPECT_EQ(text.weight(), QFont::Normal);

    EXPECT_EQ(LXPreviewFontStyleModule::task_paragraph_style(), kTask);
    EXPECT_EQ(LXPreviewFontStyleModule::hints_paragraph_style(), kHints);
    EXPECT_EQ(LXPreviewFontStyleModule::text_paragraph_style(), kText);

    // The block format keeps both line measures and turns them into one extra line distance.
    const QTextBlockFormat block = kText.block_format(text);
    EXPECT_EQ(style_of(block), kText);
    EXPECT_EQ(block.lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
    // More than the line spacing of 1.6 alone, so the multiple of 1.2 must have added its part.
    // The task style, 1.0 and 1.0, has to come out smaller.
    EXPECT_GT(block.lineHeight(), 1.6);
    EXPECT_LT(kTask.block_format(task).lineHeight(), block.lineHeight());
}

// One row of the table: the sections handed to setString() and the plain text expected back, with
// its blank lines.
struct SectionsCase {
    const char *name;
    Exercise sections;
    QString text;
};

// GoogleTest finds this by its name and argument type and prints the case's name on failure;
// otherwise it would print the bytes of the struct.
void PrintTo(const SectionsCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewSections : public ::testing::TestWithParam<SectionsCase> {};

TEST_P(PreviewSections, EmptySectionsLeaveNoTraceAndBlankLinesGoByListPosition)
{
    LXPreviewTextviewController controller;
    // Starts from a preview that already holds text, so that the cases "none" and "all_empty" show
    // the old text being cleared and do not pass on an empty document.
    controller.setString(QStringLiteral("what was there before"));
    ASSERT_TRUE(controller.setString(GetParam().sections));
    EXPECT_EQ(controller.string(), GetParam().text);
}

// A section with text is followed by a blank line unless it is last in the list, whatever comes
// after it: in "empty_last" the G keeps its "\n\n" although the hints behind it are empty. An
// empty section adds neither text nor blank line, so "empty_first" gives just "G". GoogleTest
// takes the names as test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewSections,
    ::testing::Values(
        SectionsCase{"two", {{"task_text", "T"}, {"gap_text", "G"}}, "T\n\nG"},
        SectionsCase{"empty_middle", {{"task_text", "T"}, {"hint_words", ""}, {"gap_text", "G"}}, "T\n\nG"},
        SectionsCase{"empty_last", {{"task_text", "T"}, {"gap_text", "G"}, {"hint_words", ""}}, "T\n\nG\n\n"},
        SectionsCase{"empty_first", {{"task_text", ""}, {"gap_text", "G"}}, "G"},
        SectionsCase{"one", {{"gap_text", "only\nlines"}}, "only\nlines"}, SectionsCase{"none", {}, ""},
        SectionsCase{"all_empty", {{"task_text", ""}, {"key", ""}}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PreviewTextviewController, EachSectionAndItsBlankLineInTheSectionsStyle)
{
    LXPreviewTextviewController controller;
    const Exercise sections{{"task_text", "T"},    {"hint_words", "H"},   {"gap_text", "G"},
                            {"folding_mark", "F"}, {"key_headline", "K"}, {"key", "a _x [y/z]_ b"}};
    ASSERT_TRUE(controller.setString(sections));
    QTextDocument *document = controller.document();
    ASSERT_EQ(controller.string(), QStringLiteral("T\n\nH\n\nG\n\nF\n\nK\n\na _x [y/z]_ b"));

    // Blocks: each section, then the empty paragraph of its blank line, both in its style.
    struct BlockCase {
        QString text;
        // Separate from the font below, as the two vary independently: the hints have a paragraph
        // style but no font, the folding mark has neither.
        std::optional<Style> style;  // none: no paragraph style at all
        int font;                    // 0 none, 1 task, 2 text
    };
    // Six sections and a blank line after each but the last make 6 + 5 = 11 blocks; the check
    // after the loop makes sure that no twelfth follows.
    const BlockCase blocks[] = {
        {"T", kTask, 1},
        {"", kTask, 1},
        {"H", kHints, 0},
        {"", kHints, 0},
        {"G", kText, 2},
        {"", kText, 2},
        {"F", {}, 0},
        {"", {}, 0},
        {"K", kTask, 1},
        {"", kTask, 1},
        {"a _x [y/z]_ b", kText, 2},
    };
    QTextBlock block = document->begin();
    for (const BlockCase &expected : blocks) {
        SCOPED_TRACE(expected.text.toStdString() + " at " + std::to_string(block.blockNumber()));
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text(), expected.text);
        if (expected.style) {
            EXPECT_EQ(style_of(block.blockFormat()), *expected.style);
        } else {
            // Looks for the properties themselves, since an unset alignment reads as a default
            // value and would look like a chosen one.
            EXPECT_FALSE(block.blockFormat().hasProperty(QTextFormat::BlockAlignment));
            EXPECT_FALSE(block.blockFormat().hasProperty(QTextFormat::LineHeight));
        }
        // The first character, or the break of an empty paragraph (its block's own format).
        const QTextCharFormat chars =
            expected.text.isEmpty() ? block.charFormat() : format_at(document, block.position());
        // All three are checked, so that an unstyled section fails on any font at all and not only
        // on the two known ones.
        EXPECT_EQ(is_task_font(chars), expected.font == 1);
        EXPECT_EQ(is_text_font(chars), expected.font == 2);
        EXPECT_EQ(has_font(chars), expected.font != 0);
        block = block.next();
    }
    EXPECT_FALSE(block.isValid());
    // Unstyled sections show in the document's default font, regular Helvetica 12.
    EXPECT_EQ(document->defaultFont().family(), QStringLiteral("Helvetica"));
    EXPECT_EQ(document->defaultFont().pointSizeF(), 12.0);
    EXPECT_EQ(document->defaultFont().weight(), QFont::Normal);
}

TEST(PreviewTextviewController, KeyGapsInBoldHelveticaInTheGapColourMarkersIncluded)
{
    LXPreviewTextviewController controller;
    // Positions in the key: the first gap runs from the marker at 2 to the marker at 10, with "["
    // at 5, "y" at 6 and "]" at 9; the second gap is 14 to 16.
    const QString key = QStringLiteral("a _x [y/z]_ b _w_");
    ASSERT_TRUE(controller.setString(Exercise{{"key_headline", "K"}, {"key", key}}));
    QTextDocument *document = controller.document();
    // The key is the last section and has no line break, so the last block begins with its first
    // character and index i in `key` is position start + i.
    const int start = document->lastBlock().position();
    const int hint = key.indexOf(u'[');
    for (int i = 0; i < key.size(); ++i) {
        SCOPED_TRACE(i);
        const QTextCharFormat chars = format_at(document, start + i);
        const bool in_gap = (i >= 2 && i <= 10) || i >= 14;
        EXPECT_EQ(is_task_font(chars), in_gap);
        EXPECT_EQ(is_text_font(chars), !in_gap);
        QColor expected = LXColor::gap_source_color();
        // Tested before the range, which contains it: of "[y/z]" at 5 to 9 only the "y" at 6 has
        // the key colour, and the other four characters have the hint colour.
        if (i == hint + 1)
            expected = LXColor::gap_key_color();
        else if (i >= hint && i <= hint + 4)
            expected = LXColor::gap_source_hint_color();
        if (in_gap)
            EXPECT_EQ(chars.foreground().color(), expected);
        else
            EXPECT_FALSE(chars.hasProperty(QTextFormat::ForegroundBrush));
        // Of the whole key only the "y", the first choice in the brackets, is underlined.
        EXPECT_EQ(chars.fontUnderline(), i == hint + 1);
    }
}

TEST(PreviewTextviewController, UnknownTagLeavesThePreviewAsItWas)
{
    LXPreviewTextviewController controller;
    controller.setString(Exercise{{"task_text", "T"}});
    MessageCapture capture;
    // The known section comes first in the list on purpose: if sections were written as they are
    // met, the "G" would already be in the preview when the unknown tag is found.
    EXPECT_FALSE(controller.setString(Exercise{{"gap_text", "G"}, {"footnote", "F"}}));
    EXPECT_EQ(controller.string(), QStringLiteral("T"));
    // The message has to name the tag that was refused.
    EXPECT_TRUE(capture.joined().contains(QStringLiteral("footnote")));
}

TEST(PreviewTextviewController, PlainTextReplacesEverythingUnstyled)
{
    LXPreviewTextviewController controller;
    EXPECT_FALSE(controller.has_view());
    controller.setString(Exercise{{"task_text", "T"}, {"key", "_k_"}});
    EXPECT_TRUE(controller.has_view());  // made by the first setString
    controller.setString(QStringLiteral("plain\ntext"));
    EXPECT_EQ(controller.string(), QStringLiteral("plain\ntext"));
    for (QTextBlock block = controller.document()->begin(); block.isValid(); block = block.next()) {
        // The text before had a task font and key gaps in bold, so a format carried over from it
        // would show up here in one of the two paragraphs.
        EXPECT_FALSE(has_font(format_at(controller.document(), block.position())));
        EXPECT_FALSE(block.blockFormat().hasProperty(Style::LineSpacingProperty));
    }
}

TEST(PreviewTextview, TagLabelAndViewMadeOnce)
{
    LXPreviewTextviewController controller;
    LXPreviewTextview *view = controller.view();
    // A second call returns the same view, so pointers to it that a caller keeps stay good while
    // the controller lives.
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(controller.document(), view->document());
    EXPECT_EQ(controller.tag(), 2);
    EXPECT_EQ(view->accessibilityLabel(), QStringLiteral("Preview"));
    EXPECT_FALSE(view->isReadOnly());
}

TEST(PreviewTextview, PageWidthFromTheLayoutTakenAgainOnEveryReparent)
{
    LXPreviewTextviewController controller;
    QSizeF page(400, 600);
    // The source captures `page` by reference: the assignments below change what the controller is
    // told the next time it asks, but do not themselves make it ask.
    controller.set_page_size_source([&page] { return page; });
    LXPreviewTextview *view = controller.view();
    // Page sizes are in points, 72 to the inch, and the view works in pixels of its layout device.
    // At 96 dpi the scale is 4/3, and a page of 400 by 600 becomes 533 by 800.
    const qreal scale = view->layout_device()->logicalDpiX() / 72.0;
    auto wrap_width = [view] { return view->lineWrapColumnOrWidth(); };
    EXPECT_EQ(view->paginated_frame(), QRect(0, 0, qRound(400 * scale), qRound(600 * scale)));
    EXPECT_EQ(wrap_width(), qRound(400 * scale));

    QScrollArea scroll;
    // Far wider than the page, so that a view stretched to its parent would be told from one that
    // keeps the page's width.
    scroll.resize(1500, 300);
    page = QSizeF(500, 700);
    scroll.setWidget(view);  // entering a parent
    EXPECT_EQ(wrap_width(), qRound(500 * scale));
    EXPECT_LT(view->width(), 1500);

    page = QSizeF(300, 700);
    // QScrollArea gives up ownership here, so `scroll` does not delete the controller's view at
    // the end of the test.
    scroll.takeWidget();  // leaving it
    EXPECT_EQ(wrap_width(), qRound(300 * scale));
    page = QSizeF(350, 700);
    // With no change of parent the view has no cause to ask for the page again, so the new width
    // needs this call.
    controller.page_layout_changed();
    EXPECT_EQ(wrap_width(), qRound(350 * scale));
}

TEST(PreviewTextview, TypedTextTakesTheTextFontAndTheSourceParagraphStyle)
{
    LXPreviewTextviewController controller;
    controller.setString(Exercise{{"task_text", "Task"}, {"gap_text", "Gap"}});
    LXPreviewTextview *view = controller.view();
    QTextCursor cursor(view->document());
    cursor.setPosition(2);  // inside the bold task text
    view->setTextCursor(cursor);
    QTest::keyClicks(view, QStringLiteral("xy"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClicks(view, QStringLiteral("z"));
    // "xy" typed at position 2 of "Task" and then Return leave "Taxy" as the first paragraph and
    // push "sk" into the second, where "z" goes in front of it.
    EXPECT_EQ(view->document()->begin().text(), QStringLiteral("Taxy"));
    // x and y are at 2 and 3, the break at 4 and z at 5. The paragraphs on both sides of the break
    // must have the source style.
    for (int position : {2, 3, 5}) {
        SCOPED_TRACE(position);
        EXPECT_TRUE(is_text_font(format_at(view->document(), position)));
        EXPECT_EQ(style_of(view->document()->findBlock(position).blockFormat()), kSource);
    }
}

// A key held with Ctrl or Alt is a command, not typing: Copy with the task text selected copies
// it and leaves its looks, the history and the preview's changes as they were (the key carries
// the text "c", which must not count as a letter typed over the selection).
TEST(PreviewTextview, KeysHeldWithCtrlOrAltAreNoTyping)
{
    LXPreviewTextviewController controller;
    controller.setString(Exercise{{"task_text", "Task"}, {"gap_text", "Gap"}});
    LXPreviewTextview *view = controller.view();
    view->moveCursor(QTextCursor::Start);
    // Selects "Task" without the paragraph break, so a "c" taken for typing would replace the
    // whole word.
    view->moveCursor(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QTextCharFormat bold = format_at(view->document(), 1);
    // Makes sure that the looks differ from those of typed text; otherwise the comparison after
    // the keys would prove nothing.
    ASSERT_FALSE(is_text_font(bold));
    // Emptied first, so that the "Task" found later can only come from the keys pressed here.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Task"));
    EXPECT_EQ(format_at(view->document(), 1), bold);
    EXPECT_EQ(view->document()->begin().text(), QStringLiteral("Task"));
    // Holds only because setString() itself leaves nothing to undo; one step here would mean that
    // a key had edited the text.
    EXPECT_FALSE(view->document()->isUndoAvailable());
    EXPECT_FALSE(controller.holds_changes());
}

// Another program's clipboard may be gone while it is read: what was read before comes in, and
// nothing reads the data once it is gone.
TEST(PreviewTextview, PasteOfClipboardDataGoneWhileReadBringsWhatWasRead)
{
    using GoesAt = VanishingData::GoesAt;
    struct Case {
        const char *name;
        QString text, html;
        // The moment at which the data vanishes: on the first reading of its content, or already
        // when its formats are asked for.
        GoesAt goes;
        QString brings;
    };
    // In the third row the data goes before any content was read, so "Gap" stays as it was; in the
    // first two the word read before the loss is added.
    const Case cases[] = {
        {"plain text, gone as it is read", "weg", "", GoesAt::ContentRead, "Gapweg"},
        {"rich text, gone as it is read", "fort", "<b>fort</b>", GoesAt::ContentRead, "Gapfort"},
        {"rich text, gone when its formats are asked", "fort", "<b>fort</b>", GoesAt::FormatsAsked, "Gap"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LXPreviewTextviewController controller;
        controller.setString(Exercise{{"gap_text", "Gap"}});
        LXPreviewTextview *view = controller.view();
        view->moveCursor(QTextCursor::End);
        // The clipboard takes ownership of the object, so it is not deleted here.
        QApplication::clipboard()->setMimeData(new VanishingData(c.text, c.html, c.goes));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(view->document()->toPlainText(), c.brings);
    }
}

TEST(PreviewTextviewController, RebuildKeepsTheScrollPositionFarDown)
{
    // Far enough down that a new document laid out only from the top would not reach it yet: dense
    // paragraphs first and empty lines after them, so that the height of the part laid out first
    // promises far less than the whole.
    LXPreviewTextviewController controller;
    LXPreviewTextview *view = controller.view();
    view->resize(view->width(), 200);
    // 20,000 words in one paragraph, then 4,000 line breaks.
    const QString long_text = QString(QStringLiteral("word ")).repeated(20000) + QString(u'\n').repeated(4000);
    controller.setString(long_text);
    view->show();
    QTextDocument *first = controller.document();
    // Asking for the last block's rectangle makes Qt lay out the document down to its end, so the
    // bottom is the real one. The position stops 100 pixels short of the lowest one that can be
    // scrolled to.
    const int far_down =
        int(first->documentLayout()->blockBoundingRect(first->lastBlock()).bottom()) - view->viewport()->height() - 100;
    ASSERT_GT(far_down, 40000);
    view->scroll_to(far_down, 0);
    // Scroll bars clamp to their range, so this confirms that the position was reached before the
    // rebuild is judged by it.
    ASSERT_EQ(view->verticalScrollBar()->value(), far_down);
    controller.setString(Exercise{{"gap_text", long_text}});
    EXPECT_EQ(view->verticalScrollBar()->value(), far_down);
    EXPECT_EQ(controller.document()->availableUndoSteps(), 0) << "the text written is no step of the preview's own";
}

// The generator's own lines of the preview follow the interface language.
TEST(PreviewTexts, TaskLineAndKeyHeadlineInGerman)
{
    // The language belongs to the main bundle, which other tests share, so it is put back at the
    // end. The checks between are EXPECT, which go on after a failure; an ASSERT would return
    // before the language is restored.
    const QString language = platform::Bundle::main().language();
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    EXPECT_EQ(loc_str("Credits total: %@cr", QStringLiteral("10")), QStringLiteral("Punkte insgesamt: 10"));
    EXPECT_EQ(loc_str("key"), QStringLiteral("Lösungsschlüssel"));
    platform::Bundle::main().setLanguage(language);
}

}  // namespace

namespace {

// Every paragraph's format and its mark's, and every run's text and format, in order.
QList<std::pair<QString, QTextFormat>> described(QTextDocument &document)
{
    // Block and character formats add no data of their own to QTextFormat, so one list can hold
    // both and comparing the entries still compares all their properties. The labels name the
    // paragraph in which two documents first differ.
    QList<std::pair<QString, QTextFormat>> parts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        parts.append({QStringLiteral("block %1").arg(block.blockNumber()), block.blockFormat()});
        parts.append({QStringLiteral("mark %1").arg(block.blockNumber()), block.charFormat()});
        for (auto it = block.begin(); !it.atEnd(); ++it)
            parts.append({it.fragment().text(), it.fragment().charFormat()});
    }
    return parts;
}

// A long exercise with every kind of section: a task, hints, the gap text and a key with gaps.
Exercise long_exercise()
{
    // 1,500 lines with three gaps each, about 96,000 characters: long enough for setString() to
    // return with portions still to be written.
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("Line %1 with _a gap_ and _one/two/three_ and _go [went]_ here.\n").arg(i);
    LXTextProcessor processor;
    // A fixed seed, so that the exercise does not vary from run to run.
    platform::RandomSource random(3);
    const LXTextProcessingConfig defaults;
    return processor.process(text, LXExerciseSettings::read(defaults), LXTextProcessor::PLAIN_TEXT_MODE, random);
}

}  // namespace

TEST(PreviewTextviewController, ALongExerciseWrittenInPortionsIsTheOneWrittenAtOnce)
{
    const Exercise exercise = long_exercise();
    const std::unique_ptr<QTextDocument> at_once = LXExerciseTypesetter::typeset(exercise, 595.0);
    // Guards the test's premise: a text that fitted into a portion or two could not show a
    // document written in part.
    ASSERT_GT(at_once->characterCount(), 4 * LXPreviewTextviewController::FIRST_PORTION);

    LXPreviewTextviewController shown;
    shown.setString(exercise);
    ASSERT_TRUE(shown.is_writing());
    // Goes through the view's document, because string() would finish the writing and so hide the
    // first portion.
    EXPECT_LT(shown.view()->document()->characterCount(), at_once->characterCount() / 2)
        << "the first portion is shown before the rest is written";
    // Runs the event loop until the writing ends, for ten seconds at most; without it no later
    // portion would come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.is_writing(); }, 10000)) << "the event loop writes the rest";
    const auto written = described(*shown.view()->document());
    const auto expected = described(*at_once);
    // Equal lengths are required before the loop, which uses one index for both lists.
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        ASSERT_EQ(written[i].first, expected[i].first) << i;
        ASSERT_TRUE(written[i].second == expected[i].second) << written[i].first.toStdString();
    }

    // A second controller, as the first has finished by now. No events run between setString() and
    // string(), so the text can be whole only if string() writes the rest itself.
    LXPreviewTextviewController read;
    read.setString(exercise);
    EXPECT_EQ(read.string(), at_once->toPlainText()) << "a reader gets the whole exercise at once";
    EXPECT_FALSE(read.is_writing());
}

// What the user does to the preview (typing, formatting, pasting) counts as a change of it until
// the next refresh; what the controller writes itself (the later portions of a long exercise, a
// rebuild) never does.
TEST(PreviewTextviewController, HoldsChangesOnlyOfTheUsersMaking)
{
    LXPreviewTextviewController controller;
    LXPreviewTextview *view = controller.view();
    struct Case {
        const char *what;
        std::function<void()> change;
    };
    // The cases run in turn on one controller and view; the plain text set at the end of each
    // round clears the changes for the next.
    const QList<Case> cases = {
        {"typed", [&] { QTest::keyClicks(view, QStringLiteral("xy")); }},
        {"made bold", [&] { view->toggle_trait(LXPreviewTextview::BOLD_TRAIT); }},
        {"centred", [&] { view->align(Qt::AlignHCenter); }},
        {"deleted", [&] { QTest::keyClick(view, Qt::Key_Delete); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        controller.setString(long_exercise());
        ASSERT_TRUE(controller.is_writing());
        // Waits for the end of the writing before the user's change, so that a change reported by
        // the check after it could only come from the later portions.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.is_writing(); }, 10000));
        EXPECT_FALSE(controller.holds_changes()) << "the portions written later are the controller's";
        // Puts the caret at the second word, inside text, so that Delete has a character to remove
        // and centring has a paragraph with text.
        view->moveCursor(QTextCursor::Start);
        view->moveCursor(QTextCursor::NextWord);
        c.change();
        EXPECT_TRUE(controller.holds_changes());
        controller.setString(QStringLiteral("plain"));
        EXPECT_FALSE(controller.holds_changes()) << "a refresh replaces the changes";
    }
}

// Select All from the menu and a press on a scroll bar reach for the whole exercise while its
// later portions are still to come: they get all of it, not the part written so far.
TEST(PreviewTextviewController, SelectAllAndTheScrollBarsReachTheWholeExerciseWhileItIsWritten)
{
    const Exercise exercise = long_exercise();
    // Typeset separately and in one go, so that the expected text does not depend on the writing
    // in portions under test.
    const QString whole = LXExerciseTypesetter::typeset(exercise, 595.0)->toPlainText();
    const std::pair<const char *, std::function<void(LXPreviewTextview *)>> ways[] = {
        {"Select All",
         [](LXPreviewTextview *view) { platform::sendAction(QStringLiteral("selectAll:"), view, nullptr); }},
        {"scroll bar press",
         [](LXPreviewTextview *view) { QTest::mousePress(view->verticalScrollBar(), Qt::LeftButton); }},
    };
    for (const auto &[name, reach] : ways) {
        // A new controller for each way: once an exercise is fully written, the second way would
        // have nothing left to finish.
        LXPreviewTextviewController controller;
        LXPreviewTextview *view = controller.view();
        view->resize(view->width(), 300);
        view->show();
        controller.setString(exercise);
        ASSERT_TRUE(controller.is_writing()) << name;
        reach(view);
        // Checked straight after the call without waiting on the event loop, so the rest must have
        // been written within the menu command or the press itself.
        EXPECT_FALSE(controller.is_writing()) << name;
        // Compared inside EXPECT_TRUE, so that a failure does not print two texts of many thousand
        // characters.
        EXPECT_TRUE(view->toPlainText() == whole) << name;
    }
    LXPreviewTextviewController controller;
    controller.setString(exercise);
    platform::sendAction(QStringLiteral("selectAll:"), controller.view(), nullptr);
    // Only sizes are compared: selectedText() has U+2029 where toPlainText() has a line feed, one
    // character for one, so the lengths agree while the strings differ.
    EXPECT_EQ(controller.view()->textCursor().selectedText().size(), whole.size());
}

// Latin, Greek and Cyrillic runs are laid out without the OpenType shaper, which they read right
// without; a run in a script that needs it (joined Arabic letters, Indic clusters, emoji
// sequences) is shaped.
TEST(PreviewTextviewController, EveryScriptReadsRightAndOnlyScriptsThatNeedItAreShaped)
{
    // The flag is true where the text reads right unshaped. The first row mixes in typographic
    // quotes, a dash, symbols and a ready-made "fi" ligature, which need no shaper either.
    const std::pair<const char *, bool> texts[] = {
        {"Grüße, Café – „Zitat“ ☐ ✓ ﬁ", true},
        {"Ελληνικά и русский", true},
        {"مرحبا بالعالم", false},
        {"नमस्ते", false},
        {"Thumbs 👍🏽", false},
    };
    for (const auto &[text, unshaped] : texts)
        EXPECT_EQ(LXExerciseTypesetter::reads_right_unshaped(QString::fromUtf8(text)), unshaped) << text;

    // The Arabic words in the preview are as wide as their joined letters, not as their letters one by one.
    const QString arabic = QString::fromUtf8("مرحبا بالعالم");
    LXPreviewTextviewController controller;
    controller.setString(Exercise{{"gap_text", arabic}});
    const QTextBlock block = controller.document()->firstBlock();
    ASSERT_EQ(block.text(), arabic);
    // Lays the words out as one unbroken line on the typesetter's own layout device, so that the
    // width is in the same units as that of the preview's line.
    const auto width_in = [&](const QFont &font) {
        QTextLayout layout(arabic, font, LXExerciseTypesetter::layout_device());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        return line.naturalTextWidth();
    };
    // Takes the font from the document itself, so that the two measurements differ from the
    // preview at most in the shaping strategy.
    QFont font = block.begin().fragment().charFormat().font();
    font.setStyleStrategy(QFont::PreferDefault);
    const qreal shaped = width_in(font);
    font.setStyleStrategy(QFont::PreferNoShaping);
    // With a font whose joined and single letters were equally wide, the last check would pass
    // even if the preview did not shape the text.
    ASSERT_NE(width_in(font), shaped) << "the letters one by one look different";
    EXPECT_DOUBLE_EQ(block.layout()->lineAt(0).naturalTextWidth(), shaped);
}
