// The typesetter sets a multiple-choice field whole on one line: its mark (the check box, or the
// key's check mark) never ends a line while its word starts the next, at any width of the page.

#include "formats/lx_exercise_typesetter.hpp"
#include "text_processor/lx_gap_hint.hpp"

#include <QTextBlock>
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

}  // namespace
