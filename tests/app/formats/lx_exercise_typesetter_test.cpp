// The typesetter sets a multiple-choice field whole on one line: its mark (the check box, or the
// key's check mark) never ends a line while its word starts the next, at any width of the page.
// The key starts a page of its own: its first paragraph, and no other, breaks the page before it.

#include "formats/lx_exercise_typesetter.hpp"
#include "text_processor/lx_gap_hint.hpp"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

const QString BOX = LXGapHint::CHECKBOX;
const QString TICK = LXGapHint::CORRECT_MARKER;

// Options behind gaps, as the generator writes them, in a text and in its key.
const LXTextProcessor::Exercise kChoices{
    {"task_text", "Choose the right form."},
    {"gap_text", "We __________ " + BOX + " arrived " + BOX + " arrive " + BOX + " arriving on Monday, and she " +
                     "__________ " + BOX + " went " + BOX + " goes " + BOX + " gone home by the late train " +
                     "while they __________ " + BOX + " were " + BOX + " was " + BOX + " be still asleep."},
    {"key_headline", "Key"},
    {"key", "We _" + TICK + " arrived " + BOX + " arrive " + BOX + " arriving_ on Monday, and she _" + BOX + " went " +
                TICK + " goes " + BOX + " gone_ home."}};

// The line of the block's layout that holds the character at `at`.
int line_at(const QTextBlock &block, qsizetype at)
{
    return block.layout()->lineForTextPosition(int(at)).lineNumber();
}

TEST(LXExerciseTypesetter, AChoiceFieldsMarkStaysOnTheLineOfItsWordAtEveryWidth)
{
    int fields = 0;
    int fields_starting_a_line = 0;  // a whole field taken to the next line
    for (int width = 120; width <= 520; ++width) {
        SCOPED_TRACE(width);
        const std::unique_ptr<QTextDocument> document = LXExerciseTypesetter::typeset(kChoices, width);
        ASSERT_NE(document, nullptr);
        document->size();  // lays every block out
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            for (const QString &mark : {BOX, TICK}) {
                for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1)) {
                    const qsizetype word = at + mark.size() + 1;  // past the blank
                    ASSERT_LT(word, text.size());
                    EXPECT_EQ(line_at(block, at), line_at(block, word))
                        << "the mark ends a line before \"" << text.mid(word, 8).toStdString() << "\"";
                    ++fields;
                    fields_starting_a_line += block.layout()->lineForTextPosition(int(at)).textStart() == at;
                }
            }
        }
        // What the preview gives as plain text (a copy) keeps the generator's blank.
        EXPECT_TRUE(document->toPlainText().contains(kChoices[1].text));
    }
    EXPECT_EQ(fields, 401 * 15);
    EXPECT_GT(fields_starting_a_line, 100);
}

// Each paragraph that breaks the page before it, quoted with the empty ones after it up to the
// first with text ("¶" for each empty one): as styled, and as written into a document.
std::string page_breaks(const QStringList &texts, const QList<bool> &breaking)
{
    QStringList shown;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!breaking[i])
            continue;
        QString quoted;
        qsizetype at = i;
        for (; at < texts.size() && texts[at].isEmpty(); ++at)
            quoted += QStringLiteral("¶");
        shown << u'"' + quoted + texts.value(at) + u'"';
    }
    return shown.join(u' ').toStdString();
}
std::string page_breaks(const platform::text::RtfText &text)
{
    QStringList texts;
    QList<bool> breaking;
    for (const platform::text::RtfParagraph &paragraph : text.paragraphs) {
        QString shown;
        for (const platform::text::RtfRun &run : paragraph.runs)
            shown += run.view();
        texts << shown;
        breaking << bool(paragraph.format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    }
    return page_breaks(texts, breaking);
}
std::string page_breaks(const QTextDocument &document)
{
    QStringList texts;
    QList<bool> breaking;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts << block.text();
        breaking << bool(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    }
    return page_breaks(texts, breaking);
}

TEST(LXExerciseTypesetter, TheKeyAloneStartsANewPage)
{
    const struct {
        const char *what;
        LXTextProcessor::Exercise sections;
        std::string breaking;  // as page_breaks shows them
    } cases[] = {
        {"a whole exercise",
         {{"task_text", "Fill in."},
          {"hint_words", "walk, run"},
          {"gap_text", "We _walk_.\nThey _run_."},
          {"folding_mark", "- - -"},
          {"key_headline", "Key"},
          {"key", "We _walk_.\nThey _run_."}},
         R"("¶Key")"},
        {"a headline of two lines",
         {{"gap_text", "We _walk_."}, {"key_headline", "Key\nfor teachers"}, {"key", "We _walk_."}},
         R"("¶Key")"},
        {"a key without a headline",
         {{"gap_text", "We _walk_."}, {"key_headline", ""}, {"key", "We _walk_.\nOn."}},
         R"("¶We _walk_.")"},
        {"an exercise ending in blank lines",
         {{"gap_text", "We _walk_.\n\n"}, {"key_headline", "Key"}, {"key", "We _walk_."}},
         R"("¶¶¶Key")"},
        {"a key with nothing before it", {{"task_text", ""}, {"key_headline", "Key"}, {"key", "We _walk_."}}, ""},
        {"no key", {{"task_text", "Fill in."}, {"gap_text", "We _walk_."}}, ""},
    };
    for (const auto &[what, sections, breaking] : cases) {
        SCOPED_TRACE(what);
        const std::optional<platform::text::RtfText> styled = LXExerciseTypesetter::styled_text(sections);
        ASSERT_TRUE(styled);
        EXPECT_EQ(page_breaks(*styled), breaking);

        QTextDocument document;
        QTextCursor cursor(&document);
        qsizetype next = 0;
        while (next < qsizetype(styled->paragraphs.size()))
            next = LXExerciseTypesetter::write_paragraphs(*styled, next, 3, cursor);
        EXPECT_EQ(page_breaks(document), breaking);
        const std::unique_ptr<QTextDocument> typeset = LXExerciseTypesetter::typeset(sections, 400);
        EXPECT_EQ(page_breaks(*typeset), breaking);
        // Without pages, as the preview lays it out, every paragraph stands where it would
        // without the break.
        const std::unique_ptr<QTextDocument> unbroken(typeset->clone());
        QTextBlockFormat no_break;
        no_break.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        for (QTextBlock block = unbroken->begin(); block.isValid(); block = block.next())
            QTextCursor(block).mergeBlockFormat(no_break);
        unbroken->documentLayout()->setPaintDevice(LXExerciseTypesetter::layout_device());
        unbroken->setTextWidth(typeset->textWidth());
        ASSERT_EQ(page_breaks(*unbroken), "");
        for (QTextBlock block = typeset->begin(), other = unbroken->begin(); block.isValid();
             block = block.next(), other = other.next())
            EXPECT_EQ(typeset->documentLayout()->blockBoundingRect(block).top(),
                      unbroken->documentLayout()->blockBoundingRect(other).top())
                << '"' << block.text().toStdString() << '"';
    }
}

}  // namespace
