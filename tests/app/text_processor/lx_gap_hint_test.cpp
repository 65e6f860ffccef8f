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
    const QList<Case> cases = {
        {"Mr. Smith", true, "mr smith", {"Mr Smith"}},
        {"Mr. Smith", false, "mr. smith", {"Mr. Smith"}},
        {"Haus .", true, "haus", {"Haus"}},  // punctuation standing apart leaves no blank
        {"go (2cr)", true, "go", {"go"}},
        {"went [go]", true, "go", {"go"}},
        {"went [go]", false, "go", {"go"}},
        {"a [b] c [d] e", true, "d", {"d"}},  // the last bracket that closes
        {"ÄPFEL", true, "Äpfel", {"ÄPFEL"}},  // only ASCII letters are lowered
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

TEST_F(GapHint, MultipleChoiceShowsShuffledFieldsAndMarksTheFirstOptionInTheKey)
{
    struct Case {
        QString source;
        bool remove_punct;
        QStringList shown;  // the fields, in any order
        QString correct;    // the key field with the check mark
    };
    const QList<Case> cases = {
        {"went/go/gone", true, {BOX + " go", BOX + " gone", BOX + " went"}, MARK + " went"},
        {"go/going/gone", true, {BOX + " go", BOX + " going", BOX + " gone"}, MARK + " go"},
        {"Paris/London/Rome", true, {BOX + " london", BOX + " paris", BOX + " rome"}, MARK + " Paris"},
        {"Mr./Mrs.", false, {BOX + " mr.", BOX + " mrs."}, MARK + " Mr."},
        {"a//b", true, {BOX, BOX + " a", BOX + " b"}, MARK + " a"},
        {BOX + " yes/no", true, {BOX + " no", BOX + " yes"}, MARK + " yes"},
    };
    for (const Case &c : cases) {
        doc.set("hint_remove_punctuation", c.remove_punct);
        for (int run = 0; run < 4; ++run) {
            const LXGapHint h = hint(c.source);
            ASSERT_TRUE(h.is_alternatives());
            const QString text = h.to_s();
            ASSERT_TRUE(text.startsWith("_") && text.endsWith("_")) << text.toStdString();
            const QStringList shown = text.mid(1, text.size() - 2).split(u' ' + BOX);
            const QStringList key = h.key_s();
            EXPECT_EQ(key.size(), c.shown.size());
            EXPECT_EQ(key.count(c.correct), 1) << c.source.toStdString();
            // The key lists the fields in the order the exercise shows them.
            for (qsizetype i = 0; i < key.size(); ++i) {
                QString field = key[i];
                field.replace(MARK, BOX);
                EXPECT_EQ(platform::text::lowerAscii(field), (i == 0 ? QString() : BOX) + shown[i])
                    << c.source.toStdString();
            }
            EXPECT_EQ(h.to_s(), text);
            EXPECT_EQ(h.key_s(), key);
        }
    }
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
    EXPECT_EQ(orders.size(), 6);
}

// Obfuscation disguises the option text; the check box and its blank stay in front of it.
TEST_F(GapHint, ObfuscationKeepsTheCheckBoxOfEveryField)
{
    doc.set("hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_CONSONANTS));
    const LXGapHint choice = hint("go/went");
    QStringList fields = choice.to_s().mid(1, choice.to_s().size() - 2).split(u' ' + BOX);
    fields[1].prepend(BOX);
    EXPECT_EQ(sorted(fields), sorted({BOX + " _o", BOX + " _e__"}));
    EXPECT_EQ(sorted(choice.key_s()), sorted({MARK + " go", BOX + " went"}));

    doc.set("hint_obfuscate_mode", qint64(LXObfuscator::HINT_OBFUSCATE_VOWELS));
    doc.set("gap_fill_character", "*");
    const LXGapHint single = hint("Haus");
    EXPECT_EQ(single.to_s(), "h**s");
    EXPECT_EQ(single.key_s(), QStringList{"Haus"});
}
