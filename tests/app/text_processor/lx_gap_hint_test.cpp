/*
 * Builds gap hints from short source strings and checks the text the exercise shows against the
 * text its key lists. The tests change options on the fixture's document and then build hints, and
 * the settings are read from that document when a hint is built, so an option has to be set first.
 * A source without a slash gives one text; a slash makes a multiple choice with shuffled check box
 * fields. Since the order is random, the checks compare sorted fields or follow the order just
 * shown.
 */
#include "../base/fake_document.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_obfuscator.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/text/icu_text.hpp"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString BOX = LXGapHint::CHECKBOX;
const QString MARK = LXGapHint::CORRECT_MARKER;

class GapHint : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so reseeding the shared source here keeps one
    // test's draws from depending on the tests run before it.
    GapHint() { platform::RandomSource::shared().seed(11); }
    LXGapHint hint(const QString &source) { return LXGapHint(source, LXGapSettings::read(*doc.config)); }

    FakeDocument doc;
};

// The options of a multiple choice, as a set: their order is random.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace

TEST_F(GapHint, SingleOptionSourcesGiveTextAndKey)
{
    struct Case {
        QString source;
        bool remove_punct;
        QString text;
        QStringList key;
    };
    // The shown text and the key part ways here: "Es," is shown as "es" but stays "Es," in the
    // key, while a credits mark leaves both. An empty or null source gives an empty text and an
    // empty key list, not a list holding one empty string.
    const QList<Case> cases = {
        {"Mr. Smith", true, "Mr. Smith", {"Mr. Smith"}},  // an abbreviation's full stop and a name's capital
        {"Mr. Smith", false, "Mr. Smith", {"Mr. Smith"}},
        {"Haus .", true, "Haus", {"Haus ."}},  // punctuation standing apart leaves no blank
        {"Es,", true, "es", {"Es,"}},
        {"\"don't\"", true, "don't", {"\"don't\""}},
        {"go (2cr)", true, "go", {"go"}},
        {"went [go]", true, "go", {"go"}},
        {"went [go]", false, "go", {"go"}},
        {"a [b] c [d] e", true, "d", {"d"}},  // the last bracket that closes
        {"ÄPFEL", true, "ÄPFEL", {"ÄPFEL"}},  // a word in capitals keeps them
        {"<past> x", true, "<past> x", {"<past> x"}},
        {"", true, "", {}},
        {QString(), true, "", {}},
    };
    for (const Case &c : cases) {
        doc.set("hint_remove_punctuation", c.remove_punct);
        const LXGapHint h = hint(c.source);
        EXPECT_FALSE(h.is_alternatives()) << c.source.toStdString();
        EXPECT_EQ(h.to_s(), c.text) << c.source.toStdString();
        EXPECT_EQ(h.key_s(), c.key) << c.source.toStdString();
    }
}

TEST_F(GapHint, MultipleChoiceShowsShuffledFieldsAndMarksTheRightOptionInTheKey)
{
    struct Case {
        QString source;
        bool remove_punct;
        QStringList shown;         // the fields, in any order
        QString correct;           // the key field with the check mark
        QStringList answers = {};  // the gap's answers, written before the bracket
    };
    // Without answers the first option is the right one. With answers it is the option that
    // matches one of them: {"goes", "went"} picks "went" from go/went/gone. If none matches, as
    // "gone" against go/went, the first option counts again. An empty option between two slashes
    // still gets a bare box, and a box already in the source is not doubled.
    const QList<Case> cases = {
        {"went/go/gone", true, {BOX + " go", BOX + " gone", BOX + " went"}, MARK + " went"},
        {"go/going/gone", true, {BOX + " go", BOX + " going", BOX + " gone"}, MARK + " go"},
        {"Paris/London/Rome", true, {BOX + " London", BOX + " Paris", BOX + " Rome"}, MARK + " Paris"},
        {"Mr./Mrs.", false, {BOX + " Mr.", BOX + " Mrs."}, MARK + " Mr."},
        {"The/A/An", true, {BOX + " a", BOX + " an", BOX + " the"}, MARK + " The"},
        {"W\u00F6lfe/Wolf/Wolle", true, {BOX + " Wolf", BOX + " Wolle", BOX + " W\u00F6lfe"}, MARK + " Wolf", {"Wolf"}},
        {"go/went/gone", true, {BOX + " go", BOX + " gone", BOX + " went"}, MARK + " went", {"goes", "went"}},
        {"go/went", true, {BOX + " go", BOX + " went"}, MARK + " go", {"gone"}},
        {"it's,/its", true, {BOX + " it's", BOX + " its"}, MARK + " it's,"},
        {"a//b", true, {BOX, BOX + " a", BOX + " b"}, MARK + " a"},
        {BOX + " yes/no", true, {BOX + " no", BOX + " yes"}, MARK + " yes"},
    };
    for (const Case &c : cases) {
        doc.set("hint_remove_punctuation", c.remove_punct);
        for (int run = 0; run < 4; ++run) {
            const LXGapHint h(c.source, LXGapSettings::read(*doc.config), {c.answers, {}});
            ASSERT_TRUE(h.is_alternatives());
            const QString text = h.to_s();
            ASSERT_TRUE(text.startsWith("_") && text.endsWith("_")) << text.toStdString();
            // Splitting eats the box of each field after the first: "_☐ go ☐ gone_" gives "☐ go"
            // and " gone". The loop below puts the boxes back in a copy, and shown keeps the
            // pieces as split.
            const QStringList shown = text.mid(1, text.size() - 2).split(u' ' + BOX);
            QStringList fields = shown;
            for (qsizetype i = 1; i < fields.size(); ++i)
                fields[i].prepend(BOX);
            EXPECT_EQ(sorted(fields), sorted(c.shown)) << c.source.toStdString();
            const QStringList key = h.key_s();
            EXPECT_EQ(key.size(), c.shown.size());
            EXPECT_EQ(key.count(c.correct), 1) << c.source.toStdString();
            // The key lists the fields in the order the exercise shows them.
            for (qsizetype i = 0; i < key.size(); ++i) {
                // The key keeps what the exercise drops, such as the comma of "it's," and the
                // capital of "The", so both sides are levelled before their order is compared.
                QString field = key[i];
                field.replace(MARK, BOX);
                field.remove(u',');
                EXPECT_EQ(platform::text::lowerAscii(field),
                          platform::text::lowerAscii((i == 0 ? QString() : BOX) + shown[i]))
                    << c.source.toStdString();
            }
            // Asking again must not shuffle again, or the key would no longer follow the order of
            // the printed exercise.
            EXPECT_EQ(h.to_s(), text);
            EXPECT_EQ(h.key_s(), key);
        }
    }
    // A lone slash is still a multiple choice, but one with no fields: just the two enclosing
    // underscores remain, and the key is empty.
    const LXGapHint empty = hint("/");
    EXPECT_TRUE(empty.is_alternatives());
    EXPECT_EQ(empty.to_s(), "__");
    EXPECT_TRUE(empty.key_s().isEmpty());
}

TEST_F(GapHint, MultipleChoiceOrderVaries)
{
    QSet<QString> orders;
    for (int i = 0; i < 30; ++i)
        orders << hint("a/b/c").to_s();
    // Three options have 3 * 2 * 1 = 6 orders, and thirty draws from the seeded source must reach
    // them all.
    EXPECT_EQ(orders.size(), 6);
}

// Obfuscation disguises the option text; the check box and its blank stay in front of it.
TEST_F(GapHint, ObfuscationKeepsTheCheckBoxOfEveryField)
{
    doc.set("hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_CONSONANTS));
    const LXGapHint choice = hint("go/went");
    // Only one underscore is cut from each end, so those that stand for hidden consonants, as in
    // "_e__" for "went", survive.
    QStringList fields = choice.to_s().mid(1, choice.to_s().size() - 2).split(u' ' + BOX);
    fields[1].prepend(BOX);
    EXPECT_EQ(sorted(fields), sorted({BOX + " _o", BOX + " _e__"}));
    EXPECT_EQ(sorted(choice.key_s()), sorted({MARK + " go", BOX + " went"}));

    doc.set("hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_VOWELS));
    doc.set("gap_fill_character", "*");
    const LXGapHint single = hint("Haus");
    EXPECT_EQ(single.to_s(), "H**s");  // a German noun keeps its capital
    EXPECT_EQ(single.key_s(), QStringList{"Haus"});
}
