// Every reader of the gap markup reads a gap alike: the generator (its bracket hint and the option
// its key ticks), the editor's gap table (the hint and key it colours) and the key's look in the
// preview, print and exports (its runs). One table of examples, the teacher's gap forms and the
// corner cases, runs against all of them.

#include "gap_forms.hpp"
#include "source_text/lx_text_attribute_table.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_hint.hpp"
#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_parts.hpp"
#include "text_processor/lx_gap_settings.hpp"
#include "text_processor/lx_gap_syntax.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <gtest/gtest.h>

namespace {

// The corner cases beside the gap forms: where a bracket is, or is not, and which option is right.
const QStringList CORNER_CASES = {
    QStringLiteral("_Wolf [Wölfe/Wolf/Wolle]_"),
    QStringLiteral("_voted/decided [decided/voted]_"),
    QStringLiteral("_went [ ]_"),
    QStringLiteral("_[/go]_"),
    QStringLiteral("_a [b\nc] [d/e]_"),
    QStringLiteral("_x [[a]/b]_"),
    QStringLiteral("_x [a/b_ [y]"),
    QStringLiteral("_word [h] [i/j]_"),
    QStringLiteral("_x (2cr) [ y / x ] <note>_"),
    QStringLiteral("__x_ [a/b]"),
    QStringLiteral("_a [b/c_d/e]_"),
};

QStringList examples()
{
    QStringList all = CORNER_CASES;
    for (const gap_forms::Form &form : gap_forms::forms())
        all << form.markup;
    return all;
}

// The options the generator's key ticks; none for a gap without a choice list.
QStringList ticked_options(const QString &gap_text)
{
    LXGapSettings settings;
    settings.hint_show_mode = LXTextProcessor::HINT_BEHIND_GAPS;
    LXGap gap(gap_text, settings);
    QString key = gap.key_s();
    key.replace(LXGapHint::CHECKBOX, QStringLiteral("\x01"));
    QStringList ticked;
    for (const QString &field : key.split(QChar(1))) {
        for (qsizetype tick = field.indexOf(LXGapHint::CORRECT_MARKER); tick >= 0;
             tick = field.indexOf(LXGapHint::CORRECT_MARKER, tick + 1)) {
            const qsizetype next = field.indexOf(LXGapHint::CORRECT_MARKER, tick + 1);
            QString option = field.sliced(tick + 1, (next < 0 ? field.size() : next) - tick - 1).trimmed();
            if (option.endsWith(LXGapSyntax::GAP_MARKER))
                option.chop(1);
            ticked << option.trimmed();
        }
    }
    return ticked;
}

}  // namespace

TEST(GapMarkupReaders, TheGeneratorTheEditorAndTheKeyReadEveryGapAlike)
{
    for (const QString &text : examples()) {
        SCOPED_TRACE(text.toStdString());
        LXTextAttributeTable table;
        table.reset(text);
        // The editor's colours and the key's look lay the same runs over the text.
        EXPECT_EQ(table.runs_in(text, 0, text.size()), LXGapParts::runs(text));
        ASSERT_EQ(table.gap_count(), LXGapSyntax::gap_count(text));
        for (qsizetype i = 0; i < table.gap_count(); ++i) {
            const LXTextAttributeTable::GapInfo info = table.gap(i, text);
            const QString gap_text = text.mid(info.range.location, info.range.length);
            const std::optional<QString> bracket = LXGap(gap_text).bracket();
            // The generator's hint is the bracket the editor colours (which the generator reads with
            // its white space folded), unless it holds only blanks.
            if (bracket)
                EXPECT_EQ(LXGapMarkup::fold_white_space(text.mid(info.hint.location, info.hint.length)),
                          u'[' + *bracket + u']');
            else if (info.has_hint)
                EXPECT_TRUE(text.mid(info.hint.location + 1, info.hint.length - 2).trimmed().isEmpty());
            // The editor underlines an option the key ticks, and none where the key ticks none.
            const QStringList ticked = ticked_options(gap_text);
            if (info.has_key)
                EXPECT_TRUE(ticked.contains(text.mid(info.key.location, info.key.length).trimmed()))
                    << ticked.join(u'|').toStdString();
            else
                EXPECT_TRUE(ticked.isEmpty() || ticked == QStringList{QString()}) << ticked.join(u'|').toStdString();
        }
    }
}

// The option the key ticks and the editor underlines: the one the answer names as written; where
// none does, the one it names but for case (an answer at a sentence's start has its capital
// there); where none does, the one it spells but for the apostrophe's form, the sentence's marks
// or a full stop at its edges; only then the first.
TEST(GapMarkupReaders, TheKeyTicksTheOptionTheAnswerNames)
{
    struct Case {
        QString text;
        QString right;
    };
    const QList<Case> cases = {
        {QStringLiteral("_The [a/the/an]_ dog barks."), QStringLiteral("the")},
        {QStringLiteral("_Die [der/die/das]_ Katze schläft."), QStringLiteral("die")},
        {QStringLiteral("_An [a/an/the]_ owl hoots."), QStringLiteral("an")},
        {QStringLiteral("_ÄPFEL [birnen/äpfel]_"), QStringLiteral("äpfel")},
        {QStringLiteral("He saw _the [The/the/a]_ dog."), QStringLiteral("the")},
        {QStringLiteral("_The [the/The]_ end."), QStringLiteral("The")},
        {QStringLiteral("_went [go/went/gone]_"), QStringLiteral("went")},
        {QStringLiteral("_x [a/b]_"), QStringLiteral("a")},
        {QStringLiteral("_[der/die]_"), QStringLiteral("der")},
        {QStringLiteral("He _doesn’t [don't/doesn't/didn't]_ know."), QStringLiteral("doesn't")},
        {QStringLiteral("Der _Wolf, [Wölfe/Wolf/Wolle]_ kam."), QStringLiteral("Wolf")},
        {QStringLiteral("Sie sagte _„ja“ [nein/ja/doch]_."), QStringLiteral("ja")},
        {QStringLiteral("_Mrs [Mr./Mrs./Ms.]_ Brown"), QStringLiteral("Mrs.")},
        {QStringLiteral("_students' [student's/students'/students]_"), QStringLiteral("students'")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        LXTextAttributeTable table;
        table.reset(c.text);
        ASSERT_EQ(table.gap_count(), 1);
        const LXTextAttributeTable::GapInfo info = table.gap(0, c.text);
        ASSERT_TRUE(info.has_key);
        EXPECT_EQ(c.text.mid(info.key.location, info.key.length).trimmed().toStdString(), c.right.toStdString());
        const QString gap_text = c.text.mid(info.range.location, info.range.length);
        EXPECT_EQ(ticked_options(gap_text), QStringList{c.right});
    }
}
