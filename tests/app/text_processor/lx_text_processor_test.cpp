#include "../base/fake_document.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <string>

namespace {

using Exercise = LXTextProcessor::Exercise;

QStringList tags(const Exercise &exercise)
{
    QStringList result;
    for (const auto &section : exercise)
        result << section.tag;
    return result;
}

QString section(const Exercise &exercise, const QString &tag)
{
    for (const auto &s : exercise) {
        if (s.tag == tag)
            return s.text;
    }
    ADD_FAILURE() << "no section " << tag.toStdString();
    return {};
}

// The entries of a hint word list, sorted: their order is random.
QStringList hint_entries(const QString &list)
{
    if (list.isEmpty())
        return {};
    QStringList entries = list.split(" - ");
    for (QString &entry : entries) {
        EXPECT_TRUE(entry.startsWith(u'"') && entry.endsWith(u'"') && entry.size() >= 2) << list.toStdString();
        entry = entry.mid(1, entry.size() - 2);
    }
    entries.sort();
    return entries;
}

// A Word exercise with its scrambled paragraphs' fields as the plain text writes them: the only
// difference between the modes.
Exercise with_plain_paragraph_fields(Exercise exercise)
{
    for (auto &s : exercise) {
        s.text.replace("\n\nParagraph", "Paragraph").replace("..........\n\n", "..........\n");
        for (int n = 1; n <= 9; ++n)
            s.text.replace(QString("Paragraph %1\n\n").arg(n), QString("Paragraph %1\n").arg(n));
    }
    return exercise;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Runs with a source of their own: a document's own draw is the same for every run of one text,
// and the cases that repeat a run to see other draws would see one.
class Generator : public ::testing::Test {
protected:
    Exercise run(const QString &text, LXTextProcessor::OutputMode mode = LXTextProcessor::PLAIN_TEXT_MODE)
    {
        doc.text = text;
        return processor.process(doc, mode, random);
    }

    // A text, the distractors the teacher typed, how many are drawn from the text, and the bank.
    struct BankCase {
        QString text;
        QString distractors;
        qint64 drawn;
        QStringList entries;
    };
    void expect_banks(const QList<BankCase> &cases)
    {
        for (const BankCase &c : cases) {
            doc.set("hint_distractors_list", c.distractors);
            doc.set("hint_text_distractors_number", c.drawn);
            EXPECT_EQ(hint_entries(section(run(c.text), "hint_words")), sorted(c.entries)) << c.text.toStdString();
        }
    }

    FakeDocument doc;
    LXTextProcessor processor;
    platform::RandomSource random{42};
};

const QString TASK = QStringLiteral("Fill the gaps with the following words");

}  // namespace

TEST_F(Generator, SectionsFollowTheHintModeInBothOutputModes)
{
    struct Case {
        qint64 hint_mode;
        QStringList tags;
    };
    const QList<Case> cases = {
        {0, {"task_text", "hint_words", "gap_text"}},
        {1, {"task_text", "gap_text"}},
        {2, {"task_text", "gap_text", "folding_mark", "hint_words"}},
        {3, {"task_text", "gap_text", "hint_words"}},
        {4, {"task_text", "gap_text"}},
        {9, {"task_text", "gap_text"}},
    };
    for (const Case &c : cases) {
        doc.set("hint_show_mode", c.hint_mode);
        for (const LXTextProcessor::OutputMode mode : {LXTextProcessor::PLAIN_TEXT_MODE, LXTextProcessor::DOCX_MODE}) {
            doc.set("include_key", true);
            EXPECT_EQ(tags(run("", mode)), c.tags + QStringList({"key_headline", "key"})) << c.hint_mode;
            doc.set("include_key", false);
            EXPECT_EQ(tags(run("a _b_", mode)), c.tags) << c.hint_mode;
        }
    }
    doc.set("hint_show_mode", qint64(2));
    EXPECT_EQ(section(run(""), "folding_mark"), "-------------------- fold here --------------------");
}

TEST_F(Generator, TaskLineCarriesTheCreditsTotal)
{
    struct Case {
        bool include_task;
        bool show_credits;
        bool scramble;
        QString line;
    };
    const QString scramble_words = " and bring the paragraphs into the correct order";
    const QList<Case> cases = {
        {false, false, false, ""},
        {false, true, false, "Credits total: 4cr"},
        {true, false, false, TASK + "."},
        {true, true, false, TASK + " (Credits total: 4cr)."},
        {true, true, true, TASK + scramble_words + " (Credits total: 4cr)."},
        {true, false, true, TASK + scramble_words + "."},
        {false, true, true, "Credits total: 4cr"},
    };
    for (const Case &c : cases) {
        doc.set("include_task", c.include_task);
        doc.set("task_show_credits", c.show_credits);
        doc.set("scramble_paragraphs", c.scramble);
        const Exercise exercise = run("a _b (3cr)_ c _d_");
        EXPECT_EQ(exercise.first().tag, "task_text");
        EXPECT_EQ(exercise.first().text, c.line);
    }
    doc.set("scramble_paragraphs", false);
    doc.set("include_task", true);
    doc.set("task_text", "Done.");
    EXPECT_EQ(section(run(""), "task_text"), "Done. (Credits total: 0cr).");
}

TEST_F(Generator, GapsAreReplacedInPlaceAndRestoredInTheKey)
{
    doc.set("gap_number_gaps", true);
    doc.set("gap_fill_character", "$0\\");
    doc.set("gap_length", qint64(1));
    const Exercise exercise = run("x _ab_ y _c (2cr)_ z _ and _d_b_e_");
    const QString f = "$0\\";
    EXPECT_EQ(section(exercise, "gap_text"),
              "x 1" + f + f + "(1cr) y 2" + f + "(2cr) z 3" + f + f + f + "(1cr)d4" + f + "(1cr)e_");
    EXPECT_EQ(section(exercise, "key"), "x _ab_ y _c_ z _and_d_b_e_");
    EXPECT_EQ(section(exercise, "key_headline"), "key");
    EXPECT_EQ(section(exercise, "task_text"), TASK + " (Credits total: 5cr).");
    ASSERT_EQ(processor.gaps().size(), 4u);
    EXPECT_EQ(processor.gaps()[3].numbering(), 4);

    for (const QString text : {"a _ b", "x __"}) {
        const Exercise plain = run(text);
        EXPECT_EQ(section(plain, "gap_text"), text);
        EXPECT_EQ(section(plain, "key"), text);
        EXPECT_TRUE(processor.gaps().empty());
    }
}

TEST_F(Generator, AnEmptyOrMissingDocumentGivesAnEmptyExercise)
{
    const Exercise empty = run("");
    EXPECT_EQ(empty, (Exercise{{"task_text", TASK + " (Credits total: 0cr)."},
                               {"hint_words", ""},
                               {"gap_text", ""},
                               {"key_headline", "key"},
                               {"key", ""}}));
}

TEST_F(Generator, LinesAreNumberedAfreshUnlessScrambled)
{
    doc.set("number_paragraphs", true);
    const QString text = "one _x_\n\n---\ntwo\n_y_";
    for (int run_ = 0; run_ < 2; ++run_) {
        const Exercise exercise = run(text);
        EXPECT_EQ(section(exercise, "gap_text"), "1 one __(1cr)\n\n---\n2 two\n3 __(1cr)");
        EXPECT_EQ(section(exercise, "key"), "1 one _x_\n\n---\n2 two\n3 _y_");
    }
}

// Scrambled paragraphs: the gaps and the paragraphs are numbered in the new order, the key shows
// that same order, and only the key's fields tell each paragraph's former number.
TEST_F(Generator, ScrambledParagraphsNumberGapsInTheirNewOrder)
{
    doc.set("scramble_paragraphs", true);
    doc.set("number_paragraphs", true);
    doc.set("gap_number_gaps", true);
    for (int i = 0; i < 6; ++i) {
        const Exercise exercise = run("A _a_\n\nB _b_\n\nC _c_");
        const QString gap_text = section(exercise, "gap_text");
        const QString key = section(exercise, "key");
        const auto letters_of = [](const QString &text) {
            QString letters;
            for (const QString &line : text.split(u'\n')) {
                if (!line.isEmpty() && !line.startsWith("Paragraph"))
                    letters += line.at(2);
            }
            return letters;
        };
        const QString letters = letters_of(gap_text);
        EXPECT_EQ(letters_of(key), letters);
        for (int shown = 1; shown <= 3; ++shown)
            EXPECT_TRUE(gap_text.contains(QString("..........\n%1 %2 ").arg(shown).arg(letters.at(shown - 1))))
                << gap_text.toStdString();
        EXPECT_EQ(gap_text.count("1__(1cr)") + gap_text.count("2__(1cr)") + gap_text.count("3__(1cr)"), 3);
        EXPECT_LT(gap_text.indexOf("1__"), gap_text.indexOf("2__"));
        EXPECT_LT(gap_text.indexOf("2__"), gap_text.indexOf("3__"));
        for (int shown = 1; shown <= 3; ++shown) {
            const QChar letter = letters.at(shown - 1);
            const int former = letter.unicode() - u'A' + 1;
            EXPECT_TRUE(key.contains(
                QString("Paragraph %1\n%2 %3 _%4_").arg(former).arg(shown).arg(letter).arg(letter.toLower())))
                << key.toStdString();
        }
    }
}

TEST_F(Generator, DocxModeChangesOnlyTheScrambledFields)
{
    doc.set("hint_show_mode", qint64(1));
    const QString text = "A _went [go/went]_ B\n\nC _d_";
    random.seed(9);
    const Exercise plain = run(text);
    random.seed(9);
    EXPECT_EQ(run(text, LXTextProcessor::DOCX_MODE), plain);

    doc.set("scramble_paragraphs", true);
    random.seed(9);
    Exercise scrambled = run(text);
    random.seed(9);
    Exercise docx = run(text, LXTextProcessor::DOCX_MODE);
    ASSERT_EQ(tags(docx), tags(scrambled));
    EXPECT_TRUE(section(docx, "gap_text").startsWith("\n\nParagraph ..........\n\n"));
    EXPECT_EQ(with_plain_paragraph_fields(docx), scrambled);
}

TEST_F(Generator, MultipleChoiceKeyMarksTheCorrectOption)
{
    doc.set("hint_show_mode", qint64(1));
    const Exercise exercise = run("He _went [go/went/gone]_ home.");
    EXPECT_TRUE(section(exercise, "gap_text").contains(LXGapHint::CHECKBOX + " go"));
    EXPECT_EQ(section(exercise, "gap_text").count(LXGapHint::CHECKBOX), 3);
    // The answer written before the bracket is the right option; without one, the first is.
    EXPECT_TRUE(section(exercise, "key").contains(LXGapHint::CORRECT_MARKER + " went"));
    EXPECT_EQ(section(exercise, "key").count(LXGapHint::CORRECT_MARKER), 1);
    EXPECT_TRUE(section(run("He _walked [go/went/gone]_ home."), "key").contains(LXGapHint::CORRECT_MARKER + " go"));
    EXPECT_EQ(section(exercise, "task_text"), TASK + " (Credits total: 1cr).");
}

// The bank holds each word once, compared as a choice list compares them: a distractor that is
// a word the bank lists or another distractor but for its apostrophe or the marks at its edges (in
// English, its case too; in German, only the capital of a sentence's start) is left out, whether
// the teacher typed it or it was drawn from the text. An option of a
// choice list the bank does not show is a distractor the teacher may give.
TEST_F(Generator, WordBankHoldsEachWordOnce)
{
    doc.set("hint_lower_case", false);
    expect_banks({
        {"Da lief der _Wolf_.", "Fuchs, Wolf, wolf", 0, {"Wolf", "Fuchs", "wolf"}},
        {QStringLiteral("I _don't_ know. I don\u2019t care."), "", 20, {"don't", "I", "know", "care"}},
        {QStringLiteral("The _students'_ books and all students\u2019 pens."),
         "",
         20,
         {"students'", "The", "books", "and", "all", "pens"}},
        {QStringLiteral("He _doesn\u2019t [don't/doesn't]_ know."),
         QStringLiteral("don\u2019t, Doesn't"),
         0,
         {QStringLiteral("doesn\u2019t"), QStringLiteral("don\u2019t")}},
    });
}

// A word at a sentence's end is no abbreviation, though a list holds it: the hint leaves its full
// stop off, and the next word begins a sentence, so the bank lowers its capital, in a gap or drawn
// from the text, and where the sentence ends inside a gap. Where the text goes on after the gap as
// after an abbreviation, the hint keeps the full stop. An abbreviation's full stop ends its
// sentence too where a new one begins.
TEST_F(Generator, ASentencesEndBeginsTheNextSentenceInTheBank)
{
    struct Case {
        QString text;
        qint64 drawn;
        QStringList entries;
    };
    const QList<Case> cases = {
        {"Morgen schreiben wir einen _Test._ _Er_ ist schwer.", 0, {"Test", "er"}},
        {"He came, and so did _I._ _Then_ it rained.", 0, {"I", "then"}},
        {"Ein Vogel von seltener _Art._ Sie sang nach _Art._ 5 des Gesetzes.", 0, {"Art", "Art."}},
        // An abbreviation that keeps its full stop ends the sentence where a new one begins.
        {"Es gab Äpfel, Birnen usw. _Die_ Kinder aßen sie.", 0, {"die"}},
        {"They sold apples, pears, etc. _The_ children ate them.", 0, {"the"}},
        {"He served in the U.S. _Army_ for years.", 0, {"Army"}},
        {"Morgen schreiben wir einen _Test._ Er ist schwer.",
         20,
         {"Test", "morgen", "schreiben", "wir", "einen", "er", "ist", "schwer"}},
    };
    for (const Case &c : cases) {
        doc.set("hint_text_distractors_number", c.drawn);
        EXPECT_EQ(hint_entries(section(run(c.text), "hint_words")), sorted(c.entries)) << c.text.toStdString();
    }
}

TEST_F(Generator, HintWordsJoinHintsAndUserDistractors)
{
    struct Case {
        QString text;
        QString distractors;
        QStringList entries;
    };
    const QList<Case> cases = {
        {"no gaps", "", {}},
        {"_house_", "", {"house"}},
        {"_House_ and _Mr. Smith_", "dog,, cat ,\nbird,", {"house", "Mr. Smith", "dog", "cat", "bird"}},
        {"_dog_", "dog", {"dog"}},
        {"_a_", ", x", {"a", "x"}},
    };
    for (const Case &c : cases) {
        doc.set("hint_distractors_list", c.distractors);
        EXPECT_EQ(hint_entries(section(run(c.text), "hint_words")), sorted(c.entries)) << c.text.toStdString();
    }
    doc.set("hint_distractors_list", "tree");
    EXPECT_EQ(section(run("_house_"), "hint_words").size(), QString("\"house\" - \"tree\"").size());

    doc.set("hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_VOWELS));
    doc.set("hint_distractors_list", "tree, Oak");
    EXPECT_EQ(hint_entries(section(run("_house_"), "hint_words")), sorted({"h__s_", "tr__", "__k"}));
}

// In German, case tells words apart: the teacher's "essen" beside the answer "Essen", and "weg"
// drawn from a text whose gap is "Weg", are other words and join the bank. Only the capital a
// sentence's start gives is none ("Die" and "die"). In English case tells no word of the bank
// apart, as before: "Will" beside the answer "will" stands once.
TEST_F(Generator, GermanWordsThatDifferInCaseAreOtherWordsOfTheBank)
{
    expect_banks({
        {"Wir gehen heute zum _Essen_ in die Stadt.", "essen, Gehen", 0, {"Essen", "essen", "Gehen"}},
        {"_Die_ Katze schläft und der Hund auch.", "die, Der", 0, {"die", "der"}},
        {"Der _Weg_ ist weg.", "", 20, {"Weg", "der", "ist", "weg"}},
        {"We _will_ go home now.", "Will, go", 0, {"will", "go"}},
    });
}

// A hint loses the capital it had for beginning a sentence, wherever the sentence begins: at a
// line's start behind the line's number, behind a scrambled paragraph's field, behind another
// sentence; a capital inside a sentence, or one an abbreviation's full stop stands before, stays.
TEST_F(Generator, HintsLoseOnlyASentenceStartsCapital)
{
    const QString text =
        QStringLiteral("_Es_ war einmal.\n_Anna_ kam. \u201E_Er_ lacht.\u201C\n\n_Dann_ rief Frau _Bauer_: "
                       "_Komm_ zu Dr. _Wolf_!");
    const QStringList expected = {"es", "Anna", "er", "dann", "Bauer", "komm", "Wolf"};
    const QList<QPair<bool, bool>> numbered_and_scrambled = {
        {false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &[numbered, scrambled] : numbered_and_scrambled) {
        doc.set("number_paragraphs", numbered);
        doc.set("scramble_paragraphs", scrambled);
        EXPECT_EQ(hint_entries(section(run(text), "hint_words")), sorted(expected))
            << "numbered " << numbered << ", scrambled " << scrambled;
    }
}

// Every entry of the word bank is made as a gap's hint is: the teacher's distractors and the
// words drawn from the text lose the punctuation that belongs to their sentence and the capital
// they had for beginning one, as the hints do, before they are obfuscated, so no entry stands out
// as the one that is not an answer. What is left empty is not listed.
TEST_F(Generator, WordBankEntriesAreMadeAsTheHintsAre)
{
    struct Case {
        bool remove_punctuation;
        bool lower_case;
        qint64 obfuscate_mode;
        QStringList user_words;   // in any order
        QStringList drawn_words;  // each drawn once, no other
    };
    const qint64 none = LXObfuscator::HINT_OBFUSCATE_NONE;
    const qint64 vowels = LXObfuscator::HINT_OBFUSCATE_VOWELS;
    const QList<Case> cases = {
        {false, false, none, {"Tree", "House.", "?", "London", "x-Ray"}, {"It's", "Anna's", "plan,", "Mr."}},
        {true, false, none, {"Tree", "House", "London", "x-Ray"}, {"It's", "Anna's", "plan", "Mr."}},
        {false, true, none, {"tree", "house.", "?", "London", "x-Ray"}, {"it's", "Anna's", "plan,", "Mr."}},
        {true, true, none, {"tree", "house", "London", "x-Ray"}, {"it's", "Anna's", "plan", "Mr."}},
        // Obfuscation comes last: a capital lower-cased first is obfuscated as a small letter.
        {true, true, vowels, {"tr__", "h__s_", "L_nd_n", "x-R_y"}, {"_t's", "Ann_'s", "pl_n", "Mr."}},
    };
    // No gaps: every entry is a distractor. Each space-separated word of the text can be drawn;
    // the dash and the sign between blanks are no words.
    const QString text = QStringLiteral("It's Anna's plan, \u2013 Mr. &");
    doc.set("hint_distractors_list", "Tree,, House., ?, London , x-Ray");
    doc.set("hint_text_distractors_number", 60);
    for (const Case &c : cases) {
        doc.set("hint_remove_punctuation", c.remove_punctuation);
        doc.set("hint_lower_case", c.lower_case);
        doc.set("hint_obfuscate_mode", c.obfuscate_mode);
        const std::string context = QString("punctuation removed %1, lower case %2, obfuscation %3")
                                        .arg(c.remove_punctuation)
                                        .arg(c.lower_case)
                                        .arg(c.obfuscate_mode)
                                        .toStdString();
        QStringList entries = hint_entries(section(run(text), "hint_words"));
        for (const QString &word : c.user_words)
            EXPECT_TRUE(entries.removeOne(word)) << context << ": no entry " << word.toStdString();
        EXPECT_EQ(entries, sorted(c.drawn_words)) << context;
    }
}

// The drawn words as the text holds them: their capitals and punctuation are kept here.
TEST_F(Generator, RandomDistractorsComeFromTheTextOutsideTheGaps)
{
    doc.set("hint_remove_punctuation", false);
    doc.set("hint_lower_case", false);
    struct Case {
        QString text;
        QStringList hints;
        QStringList drawable;  // "The" and "the" are one word: either is drawn
    };
    const QList<Case> cases = {
        {"The cat _sat_ on\tthe  mat.", {"sat"}, {"the", "cat", "on", "mat."}},
        {"It's 9 o'clock.", {}, {"it's", "9", "o'clock."}},
        {"_a_ word _b\nc_", {"a", "b c"}, {"word"}},
    };
    doc.set("hint_text_distractors_number", 40);
    for (const Case &c : cases) {
        QStringList drawn = hint_entries(section(run(c.text), "hint_words"));
        for (const QString &hint : c.hints)
            EXPECT_TRUE(drawn.removeOne(hint)) << c.text.toStdString();
        for (QString &word : drawn)
            word = word.toLower();
        EXPECT_EQ(sorted(drawn), sorted(c.drawable)) << c.text.toStdString();
    }
    doc.set("hint_text_distractors_number", 2.7);
    EXPECT_EQ(hint_entries(section(run("word"), "hint_words")), (QStringList{"word"}));
}

// The words drawn from the text are words the bank does not list yet: no two are the same word
// (their case and the sentence's punctuation at their edges aside), and none is an answer, an
// option of a gap's bracket or one of the teacher's distractors. As many come as the text has such
// words, up to the number asked.
TEST_F(Generator, RandomDistractorsAreWordsNewToTheBank)
{
    const QString story = QStringLiteral("The cat saw the dog and the bird. The _cat_ ran to the tree and the dog ran "
                                         "to the house. Mr. Smith saw the cat.");
    const QStringList story_words = {"the", "saw", "dog", "and", "bird", "ran", "to", "tree", "house", "mr.", "smith"};
    struct Case {
        QString text;
        QString distractors;
        qint64 asked;
        QStringList drawable;  // the words that may be drawn, lower-cased
        qsizetype drawn;       // how many are drawn
    };
    const QList<Case> cases = {
        {story, "", 8, story_words, 8},
        {story, "", 20, story_words, 11},
        {story, "dog, Tree", 20, story_words.mid(0, 2) + story_words.mid(3, 4) + story_words.mid(8), 9},
        {"He _went/walked [go]_ home and went to go.", "", 10, {"he", "home", "and", "to"}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.distractors.toStdString() + " / " + std::to_string(c.asked));
        doc.set("hint_distractors_list", c.distractors);
        doc.set("hint_text_distractors_number", 0);
        const QStringList listed = hint_entries(section(run(c.text), "hint_words"));
        doc.set("hint_text_distractors_number", c.asked);
        QStringList drawn = hint_entries(section(run(c.text), "hint_words"));
        for (const QString &entry : listed)
            EXPECT_TRUE(drawn.removeOne(entry)) << "no entry " << entry.toStdString();
        for (QString &word : drawn)
            word = word.toLower();
        EXPECT_EQ(drawn.size(), c.drawn) << drawn.join(u',').toStdString();
        EXPECT_EQ(QSet<QString>(drawn.cbegin(), drawn.cend()).size(), drawn.size()) << drawn.join(u',').toStdString();
        for (const QString &word : drawn)
            EXPECT_TRUE(c.drawable.contains(word)) << word.toStdString();
        if (c.drawn == c.drawable.size())
            EXPECT_EQ(sorted(drawn), sorted(c.drawable));
    }
}

// A text with no word outside its gaps has nothing to draw from: no random words are added.
TEST_F(Generator, RandomDistractorsFromATextWithoutFreeWordsAddNone)
{
    doc.set("hint_text_distractors_number", 3);
    for (const QString text : {"_a_ _b_", "_a_ -- !", "", "   \n"})
        EXPECT_EQ(hint_entries(section(run(text), "hint_words")).size(), text.count(u'_') / 2) << text.toStdString();
}

// The exercise is a function of the text, the settings, the mode and the random source: two
// sources seeded alike give the same exercise, whatever the program's own source does meanwhile,
// so every random choice (hint order, choices, scrambling, anagrams, drawn words) is drawn from
// the source handed in.
TEST_F(Generator, EveryRandomChoiceComesFromTheSourceHandedIn)
{
    const QString text = "The _cat_ sat on the _mat [rug/mat/bed]_.\n\nA _dog_ ran.\n\nThe _end_ came.";
    doc.text = text;
    for (const auto &[key, value] : QList<QPair<QString, QVariant>>{{"scramble_paragraphs", true},
                                                                    {"hint_obfuscate_mode", qint64(1)},
                                                                    {"hint_text_distractors_number", qint64(3)},
                                                                    {"hint_distractors_list", "owl, bee, ant"}})
        doc.set(key, value);
    const LXExerciseSettings settings = LXExerciseSettings::read(*doc.config);
    for (LXTextProcessor::OutputMode mode : {LXTextProcessor::PLAIN_TEXT_MODE, LXTextProcessor::DOCX_MODE}) {
        platform::RandomSource first(7);
        platform::RandomSource second(7);
        const Exercise one = LXTextProcessor().process(text, settings, mode, first);
        platform::RandomSource::shared().seed(99);
        const Exercise other = LXTextProcessor().process(text, settings, mode, second);
        EXPECT_EQ(one, other) << (mode == LXTextProcessor::DOCX_MODE ? "docx" : "plain");
    }
}

// A document's own draw: seeded by its text and settings, not by the mode or the program's source.
class DocumentDraw : public ::testing::Test {
protected:
    DocumentDraw()
    {
        doc.text = "We _went [went/go/gone]_ home and _saw [saw/see/seen/sees]_ a _cat_.\n\n"
                   "The _dog [dog/cow/pig/hen]_ _ran [ran/run/runs]_ to the _barn [barn/shed/yard/field]_.\n\n"
                   "It _was [was/is/were/be]_ late.";
        doc.set("hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_GAPS));
    }

    // The options of every choice field of the exercise text, in the order shown.
    static QStringList choice_orders(const Exercise &exercise)
    {
        QStringList options;
        const QStringList pieces = section(exercise, "gap_text").split(LXGapHint::CHECKBOX);
        for (qsizetype i = 1; i < pieces.size(); ++i)
            options << pieces[i].trimmed().section(u' ', 0, 0).section(u'_', 0, 0);
        return options;
    }

    FakeDocument doc;
};

// Whoever asks, in whichever mode, and whatever the program's own source does meanwhile: an
// unchanged document gives the same sections, the Word file's in the preview's orders.
TEST_F(DocumentDraw, AnUnchangedDocumentDrawsOnceInEitherMode)
{
    for (const bool scrambled : {false, true}) {
        doc.set("scramble_paragraphs", scrambled);
        LXTextProcessor processor;
        const Exercise first = processor.process(doc);
        ASSERT_EQ(choice_orders(first).size(), 22);
        platform::RandomSource::shared().reseedUnpredictably();
        EXPECT_EQ(processor.process(doc), first) << "scrambled " << scrambled;
        platform::RandomSource::shared().below(1000);
        EXPECT_EQ(LXTextProcessor::exercise_of(doc), first) << "scrambled " << scrambled;
        EXPECT_EQ(with_plain_paragraph_fields(LXTextProcessor::exercise_of(doc, LXTextProcessor::DOCX_MODE)), first)
            << "scrambled " << scrambled;
    }
}

// Any change of the text is a new draw, even one the choices do not show. (Six choice fields have
// 12 million orders: the same orders after a change would be no new draw.)
TEST_F(DocumentDraw, AChangedTextDrawsAnew)
{
    const QStringList before = choice_orders(LXTextProcessor::exercise_of(doc));
    const QList<std::pair<const char *, QString>> texts = {
        {"a word added", doc.text + " Then"},
        {"a letter changed", QString(doc.text).replace("home", "Home")},
        {"a line added", doc.text + "\n"},
    };
    for (const auto &[name, text] : texts) {
        FakeDocument changed(text);
        changed.set("hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_GAPS));
        const QStringList after = choice_orders(LXTextProcessor::exercise_of(changed));
        EXPECT_EQ(sorted(after), sorted(before)) << name;
        EXPECT_NE(after, before) << name;
    }
}

namespace {

// The orders a sheet shows, read as the words of the text and its distractors (lower-cased,
// without punctuation, fills, numbers or credits marks): the word bank's, the exercise text's (its
// paragraphs and every choice field's options) and the key's.
struct SheetOrders {
    QStringList bank;
    QStringList text;
    QStringList key;
};

QStringList words_among(const QString &text, const QSet<QString> &vocabulary)
{
    static const QRegularExpression non_word(QStringLiteral("[\\W_]+"));
    QStringList words;
    for (const QString &word : text.toLower().split(non_word, Qt::SkipEmptyParts)) {
        if (vocabulary.contains(word))
            words << word;
    }
    return words;
}

SheetOrders sheet_orders(const Exercise &exercise, const QSet<QString> &vocabulary)
{
    SheetOrders orders;
    for (const auto &[tag, text] : exercise) {
        if (tag == "hint_words")
            orders.bank = words_among(text, vocabulary);
        else if (tag == "gap_text")
            orders.text = words_among(text, vocabulary);
        else if (tag == "key")
            orders.key = words_among(text, vocabulary);
    }
    return orders;
}

}  // namespace

// The settings that change what is drawn or from what (the teacher's distractors, the number of
// words drawn from the text, removing punctuation, which may leave a distractor empty, obfuscation,
// scrambling, and the hint placement where it moves between choices and a word bank) draw anew.
// Every other setting only changes the look, and leaves the word bank, the paragraph order and every choice's order as printed: a key printed
// after the sheets, or sheets printed with another task, fill, gap length or numbering, still fit
// the sheets printed before. Every setting of the model is given another value in turn, so that a
// setting added later is either part of the draw or keeps it.
TEST_F(DocumentDraw, OnlyTheSettingsOfTheDrawDrawAnew)
{
    const QSet<QString> draw_settings = {"hint_distractors_list",   "hint_text_distractors_number",
                                         "hint_remove_punctuation", "hint_obfuscate_mode",
                                         "scramble_paragraphs",     "hint_show_mode"};
    doc.set("scramble_paragraphs", true);
    doc.set("hint_distractors_list", "Owl, bee.");
    doc.set("hint_text_distractors_number", qint64(3));
    const QStringList vocabulary_words =
        (doc.text + " owl bee").toLower().split(QRegularExpression(QStringLiteral("[\\W_]+")), Qt::SkipEmptyParts);
    const QSet<QString> vocabulary(vocabulary_words.cbegin(), vocabulary_words.cend());
    const auto orders = [&] { return sheet_orders(LXTextProcessor::exercise_of(doc), vocabulary); };
    for (const qint64 placement : {LXTextProcessor::HINT_BEHIND_GAPS, LXTextProcessor::HINT_BEFORE_TEXT}) {
        doc.set("hint_show_mode", placement);
        const SheetOrders before = orders();
        ASSERT_FALSE(before.key.isEmpty());
        ASSERT_EQ(before.bank.isEmpty(), placement == LXTextProcessor::HINT_BEHIND_GAPS);
        for (const QString &key : doc.config->keys()) {
            SCOPED_TRACE(key.toStdString() + " with placement " + std::to_string(placement));
            const QVariant value = doc.get(key);
            if (value.typeId() == QMetaType::Bool)
                doc.set(key, !value.toBool());
            else if (value.typeId() == QMetaType::QString)
                doc.set(key, value.toString() + " fox");
            else
                doc.set(key, value.toLongLong() + 1);
            const SheetOrders after = orders();
            doc.set(key, value);
            const bool same = after.bank == before.bank && after.text == before.text &&
                              (after.key.isEmpty() || after.key == before.key);
            EXPECT_EQ(same, !draw_settings.contains(key));
        }
    }
}
