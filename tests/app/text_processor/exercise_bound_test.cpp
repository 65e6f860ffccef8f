// What damaged or hostile settings can make of an exercise: the settings multiply fills, hint
// letters and drawn words, and the request bounds their sum (LXOutputBudget) instead of taking
// minutes and gigabytes; a teacher's real settings are never clipped.

#include "../base/fake_document.hpp"
#include "message_capture.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_output_budget.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <gtest/gtest.h>

namespace {

using Settings = QList<QPair<QString, QVariant>>;

const QString CLIPPED = QStringLiteral("The exercise was clipped");
constexpr qint64 HUGE_NUMBER = 2147483647;
const QVariant EQUAL = qint64(LXTextProcessor::GAP_EQUAL_SIZING);
const QVariant PROPORTIONAL = qint64(LXTextProcessor::GAP_PROPORTIONAL_SIZING);

QString repeated(const QString &piece, qsizetype times)
{
    return piece.repeated(times);
}

struct Case {
    const char *name;
    QString text;
    Settings settings;
    bool clipped;
};

class ExerciseBound : public ::testing::Test {
protected:
    // The input the allowance is measured on: the text and the text settings.
    qint64 input_units() const
    {
        qint64 units = doc.text.size();
        for (const char *key : {"gap_fill_character", "task_text", "scramble_task_text", "hint_distractors_list"})
            units += doc.get(key).toString().size();
        return units;
    }

    static qint64 output_units(const LXTextProcessor::Exercise &exercise)
    {
        qint64 units = 0;
        for (const auto &section : exercise)
            units += section.text.size();
        return units;
    }

    FakeDocument doc;
    LXTextProcessor processor;
};

}  // namespace

// Beyond the allowance, the exercise holds the text (in the exercise and in the key) and a few
// characters per gap, line and entry of the hint list: at most 8 units per input unit here.
TEST_F(ExerciseBound, HostileSettingsAreClippedOnceAndRealOnesNever)
{
    const QString vowels = repeated("aeiou", 2000);
    const QList<Case> cases = {
        {"a thousand one-letter gaps of the longest length",
         repeated("_a_ ", 1000),
         {{"gap_length", HUGE_NUMBER}, {"gap_sizing_mode", EQUAL}},
         true},
        {"proportional fills of a long fill text",
         repeated("_house_ ", 200),
         {{"gap_length", HUGE_NUMBER}, {"gap_fill_character", repeated("#", 1000)}},
         true},
        {"blanks between the words of a gap, each with a full fill",
         repeated("_a\t b\t c_ ", 300),
         {{"gap_length", qint64(100000)}, {"gap_sizing_mode", EQUAL}, {"hint_multiple_words", true}},
         true},
        {"vowels of hints and distractors become a long fill text",
         "_" + vowels + "_",
         {{"hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_VOWELS)},
          {"gap_fill_character", repeated("*", 5000)},
          {"gap_length", qint64(0)},
          {"hint_distractors_list", vowels + ", " + vowels}},
         true},
        // Each word of the text is drawn once at most: asking for more draws nothing more.
        {"the most distractors asked of a long word",
         repeated("w", 100000) + " _a_",
         {{"hint_text_distractors_number", HUGE_NUMBER}},
         false},
        {"equal gaps of 300 on every word",
         repeated("_word_ ", 20000),
         {{"gap_length", qint64(300)}, {"gap_sizing_mode", EQUAL}},
         false},
        {"proportional gaps of the slider's longest length",
         repeated("_house_ and ", 20000),
         {{"gap_length", qint64(20)}, {"gap_sizing_mode", PROPORTIONAL}},
         false},
        {"every word drawn as a distractor, obfuscated",
         repeated("meadow ", 3000) + "_a_",
         {{"hint_text_distractors_number", qint64(3000)},
          {"hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_CONSONANTS)},
          {"gap_fill_character", "__"}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeDocument fresh;
        doc.text = c.text;
        for (const char *key : {"gap_length", "gap_sizing_mode", "gap_fill_character", "hint_multiple_words",
                                "hint_obfuscate_mode", "hint_distractors_list", "hint_text_distractors_number"})
            doc.set(key, fresh.get(key));
        for (const auto &[key, value] : c.settings)
            doc.set(key, value);

        MessageCapture capture;
        const LXTextProcessor::Exercise exercise = processor.process(doc);
        const qint64 input = input_units();
        const LXOutputBudget budget(input);
        EXPECT_LE(output_units(exercise), budget.limit() + 8 * input);
        EXPECT_EQ(capture.messages().size(), c.clipped ? 1 : 0) << capture.joined().toStdString();
        EXPECT_EQ(capture.contains(CLIPPED), c.clipped);
    }
}

// A fill takes what is left of the allowance; the gaps behind it get none, and the next request
// starts with a whole allowance again.
TEST_F(ExerciseBound, AClippedFillTakesWhatIsLeft)
{
    doc.text = repeated("_a_ ", 1000);
    doc.set("gap_length", HUGE_NUMBER);
    doc.set("gap_sizing_mode", EQUAL);
    doc.set("gap_show_credits", false);
    doc.set("include_key", false);
    MessageCapture capture;
    const QString gaps = processor.process(doc).at(2).text;
    const LXOutputBudget budget(input_units());
    EXPECT_EQ(gaps.count(u'_'), budget.limit());
    EXPECT_TRUE(gaps.startsWith(repeated("_", budget.limit())));

    doc.set("gap_length", qint64(300));
    EXPECT_EQ(processor.process(doc).at(2).text, repeated(repeated("_", 300) + " ", 1000));
    EXPECT_EQ(capture.messages().size(), 1);
}
