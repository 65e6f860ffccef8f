// Every gap form a teacher writes, in every hint mode and both sizings, gives the sheet written out
// by hand in gap_forms.hpp: one blank per answer word, no markup in the answer, the blanks or the
// key, and the bracket hint in the word bank.

#include "../base/fake_document.hpp"
#include "gap_forms.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/bundle.hpp"
#include "platform/foundation/random_source.hpp"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Exercise = LXTextProcessor::Exercise;

std::optional<QString> section(const Exercise &exercise, const QString &tag)
{
    for (const auto &s : exercise) {
        if (s.tag == tag)
            return s.text;
    }
    return std::nullopt;
}

// Drawn from `random`: a document's own draw is one for every run of the same text.
Exercise exercise_of(const QString &text, qint64 hint_mode, qint64 sizing, platform::RandomSource &random)
{
    FakeDocument doc(text);
    doc.set("hint_show_mode", hint_mode);
    doc.set("gap_sizing_mode", sizing);
    LXTextProcessor processor;
    return processor.process(doc, LXTextProcessor::PLAIN_TEXT_MODE, random);
}

// The gap examples of the shipped Help page: the code of each row of its markup table.
QStringList help_examples(const QString &language)
{
    QFile page(platform::Bundle::main().pathForResource("manual_" + language, "html", "help"));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    static const QRegularExpression example(QStringLiteral("<td><code>(_[^<]*(?:&lt;[^<]*&gt;)?_)</code></td>"));
    QStringList examples;
    for (auto it = example.globalMatch(html); it.hasNext();) {
        QString code = it.next().captured(1);
        examples << code.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    }
    return examples;
}

}  // namespace

TEST(GapForms, EveryFormGivesItsSheetInEveryHintModeAndSizing)
{
    platform::RandomSource random(7);
    for (const gap_forms::Form &form : gap_forms::forms()) {
        for (const qint64 hint_mode : gap_forms::HINT_MODES) {
            for (const qint64 sizing : {gap_forms::PROPORTIONAL, gap_forms::EQUAL}) {
                const gap_forms::Sheet expected = gap_forms::sheet(form, hint_mode, sizing);
                const Exercise exercise =
                    exercise_of(gap_forms::sentence(form, form.markup), hint_mode, sizing, random);
                const std::string where = form.name.toStdString() + ", hint mode " + std::to_string(hint_mode) +
                                          ", sizing " + std::to_string(sizing);
                EXPECT_EQ(gap_forms::canonical(section(exercise, "gap_text").value_or("(none)")),
                          gap_forms::canonical(gap_forms::sentence(form, expected.gap)))
                    << where;
                EXPECT_EQ(gap_forms::canonical(section(exercise, "key").value_or("(none)")),
                          gap_forms::canonical(gap_forms::sentence(form, expected.key)))
                    << where;
                EXPECT_EQ(section(exercise, "hint_words"), expected.bank) << where;
                const QString task = section(exercise, "task_text").value_or(QString());
                EXPECT_TRUE(task.contains(QString("Credits total: %1cr").arg(form.credits))) << where;
            }
        }
    }
}

// A choice list behind the gaps shows its fields in the same order in the exercise and the key.
TEST(GapForms, AChoiceListKeepsItsOrderInTheKey)
{
    platform::RandomSource random(11);
    for (int run = 0; run < 20; ++run) {
        const Exercise exercise =
            exercise_of("_went [went/go/gone]_", gap_forms::BEHIND_GAPS, gap_forms::PROPORTIONAL, random);
        QString key = section(exercise, "key").value_or(QString());
        EXPECT_EQ(section(exercise, "gap_text"), key.replace(gap_forms::CORRECT, gap_forms::CHECKBOX));
    }
}

// What the Help teaches comes out right: every example of its markup table, in both languages and
// every hint mode, gives blanks of the answer alone and a key without markup.
TEST(GapForms, TheHelpsExamplesComeOutRight)
{
    platform::RandomSource random(3);
    static const QRegularExpression markup(QStringLiteral("[\\[\\]]|\\(\\d+\\s*cr\\)|^\\s|\\s$"));
    for (const QString language : {"en", "de"}) {
        const QStringList examples = help_examples(language);
        ASSERT_GE(examples.size(), 5) << language.toStdString();
        for (const QString &example : examples) {
            for (const qint64 hint_mode : gap_forms::HINT_MODES) {
                const Exercise exercise = exercise_of(example, hint_mode, gap_forms::PROPORTIONAL, random);
                const QString gap = section(exercise, "gap_text").value_or(QString());
                const QString key = section(exercise, "key").value_or(QString());
                const std::string where = example.toStdString() + ", hint mode " + std::to_string(hint_mode);
                const bool choice = gap.startsWith("_" + gap_forms::CHECKBOX);
                if (!choice) {
                    static const QRegularExpression one_blank(QStringLiteral("^_+\\("));
                    EXPECT_TRUE(one_blank.match(gap).hasMatch()) << gap.toStdString() << " for " << where;
                }
                const QString answer_key = key.mid(1, key.size() - 2);
                EXPECT_FALSE(answer_key.contains(markup)) << key.toStdString() << " for " << where;
                EXPECT_FALSE(answer_key.isEmpty()) << where;
            }
        }
    }
}
