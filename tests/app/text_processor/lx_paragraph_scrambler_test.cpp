#include "../base/fake_document.hpp"
#include "text_processor/lx_paragraph_scrambler.hpp"

#include "platform/foundation/random_source.hpp"

#include <QMap>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString FIELD = QStringLiteral("Paragraph ..........\n");

struct Shown {
    QStringList paragraphs;  // in the shuffled order
    QList<int> numbers;      // the key's number of each
};

// Reads the scrambled text and the key back into paragraphs and numbers, checking their frames.
Shown read_back(const QString &scrambled, const QString &key)
{
    Shown shown;
    QStringList pieces = scrambled.split(FIELD);
    EXPECT_EQ(pieces.takeFirst(), "");
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        if (i + 1 < pieces.size()) {
            EXPECT_TRUE(piece.endsWith("\n\n"));
            piece.chop(2);
        }
        shown.paragraphs << piece;
    }
    QStringList entries = key.split("Paragraph ");
    EXPECT_EQ(entries.takeFirst(), "");
    EXPECT_EQ(entries.size(), shown.paragraphs.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qsizetype line_end = entries[i].indexOf(u'\n');
        shown.numbers << entries[i].left(line_end).toInt();
        EXPECT_EQ(entries[i].mid(line_end + 1), shown.paragraphs.value(i) + "\n\n");
    }
    return shown;
}

class Scrambler : public ::testing::Test {
protected:
    Scrambler() { platform::RandomSource::shared().seed(5); }

    // The settings as they are now, for a scrambler made now.
    LXExerciseSettings settings() const { return LXExerciseSettings::read(*doc.config); }

    FakeDocument doc;
};

}  // namespace

TEST_F(Scrambler, ParagraphsKeepTheirOwnFormerNumbers)
{
    struct Case {
        QString text;
        QStringList paragraphs;  // in the order of the text
    };
    const QList<Case> cases = {
        {"A\nB", {"A\nB"}},
        {"A\n\nB\n\nC", {"A", "B", "C"}},
        {"\n\nA", {"", "A"}},
        {"A\n\n\nB", {"A", "\nB"}},
        {"A\n\n\n\nB", {"A", "", "B"}},
        {"A\n\n", {"A"}},
        {"A\n\n\n", {"A", "\n"}},
        {"A\r\n\r\nB", {"A\r\n\r\nB"}},
        // Equal paragraphs are told apart by their place, not by their text.
        {"same\n\nsame\n\nother\n\nsame", {"same", "same", "other", "same"}},
        {"A\n\n\n\n\n\n\n\nB", {"A", "", "", "", "B"}},
        // A gap that runs over a blank line keeps its paragraphs together: it stays one gap.
        {"A _b\n\nc_ D\n\nE _f_", {"A _b\n\nc_ D", "E _f_"}},
        {"_a_\n\n_b\n\n\n\nc_\n\nD", {"_a_", "_b\n\n\n\nc_", "D"}},
        {"A _b\n\nc", {"A _b", "c"}},
    };
    for (const Case &c : cases) {
        for (int run = 0; run < 5; ++run) {
            LXParagraphScrambler scrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings());
            const QString scrambled = scrambler.scramble(c.text);
            const Shown shown = read_back(scrambled, scrambler.key_text());
            QList<int> numbers = shown.numbers;
            std::sort(numbers.begin(), numbers.end());
            for (qsizetype i = 0; i < numbers.size(); ++i)
                EXPECT_EQ(numbers[i], i + 1) << c.text.toStdString();
            for (qsizetype i = 0; i < shown.paragraphs.size(); ++i)
                EXPECT_EQ(shown.paragraphs[i], c.paragraphs.value(shown.numbers[i] - 1)) << c.text.toStdString();
        }
    }
}

TEST_F(Scrambler, EmptyTextGivesTheFieldAloneAndAnEmptyKey)
{
    LXParagraphScrambler scrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings());
    EXPECT_EQ(scrambler.scramble(""), FIELD);
    EXPECT_EQ(scrambler.key_text(), "");
}

// An order that reads as the text would be a solved task. Every other order comes up about as
// often as each of the others; equal paragraphs swapped among themselves still read as the text.
TEST_F(Scrambler, NeverShowsTheOrderOfTheText)
{
    struct Case {
        QString text;
        QStringList paragraphs;
        qsizetype other_orders;  // the orders of the paragraph texts that read unlike the text
    };
    const QList<Case> cases = {
        {"A\n\nB", {"A", "B"}, 1},
        {"A\n\nB\n\nC", {"A", "B", "C"}, 5},
        {"A\n\nA\n\nB", {"A", "A", "B"}, 2},
        {"A\n\n\n\nB", {"A", "", "B"}, 5},
    };
    constexpr int draws = 1200;
    for (const Case &c : cases) {
        QMap<QStringList, int> orders;
        for (int seed = 0; seed < draws; ++seed) {
            platform::RandomSource random(seed);
            LXParagraphScrambler scrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings(), &random);
            const QString scrambled = scrambler.scramble(c.text);
            const QStringList shown = read_back(scrambled, scrambler.key_text()).paragraphs;
            ASSERT_NE(shown, c.paragraphs) << c.text.toStdString() << " seed " << seed;
            ++orders[shown];
        }
        EXPECT_EQ(orders.size(), c.other_orders) << c.text.toStdString();
        const int even_share = draws / int(c.other_orders);
        for (auto order = orders.cbegin(); order != orders.cend(); ++order)
            EXPECT_NEAR(order.value(), even_share, even_share / 5.0)
                << c.text.toStdString() << ": " << order.key().join(u'|').toStdString();
    }
}

// Paragraphs that are all one text have no other order to show: the scrambler still numbers them.
TEST_F(Scrambler, ParagraphsOfOneTextAreShownAsTheyAre)
{
    for (const QString text : {"same\n\nsame", "same\n\nsame\n\nsame", "one"}) {
        for (int seed = 0; seed < 20; ++seed) {
            platform::RandomSource random(seed);
            LXParagraphScrambler scrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings(), &random);
            const QString scrambled = scrambler.scramble(text);
            QList<int> numbers = read_back(scrambled, scrambler.key_text()).numbers;
            std::sort(numbers.begin(), numbers.end());
            for (qsizetype i = 0; i < numbers.size(); ++i)
                EXPECT_EQ(numbers[i], i + 1) << text.toStdString();
        }
    }
}

TEST_F(Scrambler, DocxFieldsStandBetweenBlankLines)
{
    LXParagraphScrambler scrambler(LXTextProcessor::DOCX_MODE, settings());
    const QString scrambled = scrambler.scramble("A\n\nB");
    const QString field = "\n\n" + FIELD + "\n";
    EXPECT_TRUE(scrambled == field + "A\n\n" + field + "B" || scrambled == field + "B\n\n" + field + "A")
        << scrambled.toStdString();
    const QString key = scrambler.key_text();
    EXPECT_TRUE(key == "\n\nParagraph 1\n\nA\n\n\n\nParagraph 2\n\nB\n\n" ||
                key == "\n\nParagraph 2\n\nB\n\n\n\nParagraph 1\n\nA\n\n")
        << key.toStdString();
}

// Numbered paragraphs are numbered 1, 2, 3 from the top as the learner sees them; only the key
// tells each paragraph's former place. A number carried over from the source would be the answer.
TEST_F(Scrambler, NumberedParagraphsAreNumberedInTheOrderShown)
{
    doc.set("number_paragraphs", true);
    bool moved = false;
    for (int run = 0; run < 6; ++run) {
        LXParagraphScrambler scrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings());
        const QString scrambled = scrambler.scramble("A\n\nB\n\nC\n\nD");
        const Shown shown = read_back(scrambled, scrambler.key_text());
        for (qsizetype i = 0; i < shown.paragraphs.size(); ++i) {
            const QString letter(QChar(u'A' + shown.numbers[i] - 1));
            EXPECT_EQ(shown.paragraphs[i], QString("%1 %2").arg(i + 1).arg(letter)) << scrambled.toStdString();
            moved = moved || shown.numbers[i] != i + 1;
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(Scrambler, TaskAdditionOnlyWhileScrambling)
{
    EXPECT_EQ(LXParagraphScrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings()).task_text(), "");
    doc.set("scramble_paragraphs", true);
    EXPECT_EQ(LXParagraphScrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings()).task_text(),
              " and bring the paragraphs into the correct order");
    doc.set("scramble_task_text", "in 100% order %@");
    EXPECT_EQ(LXParagraphScrambler(LXTextProcessor::PLAIN_TEXT_MODE, settings()).task_text(), " in 100% order %@");
}
