// Every text the exercise sheet shows of its own (the task texts, the paragraph fields, the fold
// line, the credits total, the key's headline) has its German entry. The texts are found where
// the generator takes them, in every loc_str call of app/text_processor, the defaults of the
// exercise settings included, so a text added there is walked without being listed here. A call
// whose text the walk cannot read fails it, rather than being passed over.

#include "../base/fake_document.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/bundle.hpp"
#include "platform/foundation/random_source.hpp"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using platform::Bundle;

// The loc_str calls whose text is a setting the teacher may change: their defaults are themselves
// loc_str calls of the settings table, and are walked there.
const QStringList SETTING_TEXTS = {QStringLiteral("settings.task_text"), QStringLiteral("current.scramble_task_text")};

bool is_identifier(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class Scan {
public:
    explicit Scan(QString source) : source_(std::move(source)) {}

    // The text of each loc_str call whose first argument is a string literal, and the first
    // argument as written of every other call.
    void run(QStringList &texts, QStringList &expressions)
    {
        static const QString call = QStringLiteral("loc_str(");
        for (qsizetype at = source_.indexOf(call); at >= 0; at = source_.indexOf(call, at + call.size())) {
            if ((at > 0 && is_identifier(source_[at - 1])) || in_line_comment(at))
                continue;
            at_ = at + call.size();
            if (const std::optional<QString> text = literal())
                texts << *text;
            else
                expressions << argument();
        }
    }

private:
    bool in_line_comment(qsizetype at) const
    {
        const qsizetype line_start = source_.lastIndexOf(u'\n', at) + 1;
        return source_.sliced(line_start, at - line_start).contains(QStringLiteral("//"));
    }

    void skip_space()
    {
        while (at_ < source_.size() && source_[at_].isSpace())
            ++at_;
    }

    // A string literal, bare or in QStringLiteral(...) or QString(...), adjacent pieces joined.
    std::optional<QString> literal()
    {
        const qsizetype start = at_;
        skip_space();
        bool wrapped = false;
        for (const QString &wrapper : {QStringLiteral("QStringLiteral("), QStringLiteral("QString(")}) {
            if (QStringView(source_).sliced(at_).startsWith(wrapper)) {
                at_ += wrapper.size();
                wrapped = true;
                break;
            }
        }
        skip_space();
        if (at_ >= source_.size() || source_[at_] != u'"') {
            at_ = start;
            return std::nullopt;
        }
        QString text;
        while (at_ < source_.size() && source_[at_] == u'"') {
            ++at_;
            while (at_ < source_.size() && source_[at_] != u'"') {
                if (source_[at_] == u'\\' && at_ + 1 < source_.size()) {
                    ++at_;
                    const QChar escaped = source_[at_];
                    text += escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
                } else {
                    text += source_[at_];
                }
                ++at_;
            }
            ++at_;
            skip_space();
        }
        if (wrapped && (at_ >= source_.size() || source_[at_] != u')')) {
            at_ = start;
            return std::nullopt;  // a literal inside a longer expression
        }
        return text;
    }

    // The first argument as written, up to its "," or the call's ")".
    QString argument()
    {
        qsizetype depth = 0;
        const qsizetype start = at_;
        for (; at_ < source_.size(); ++at_) {
            const QChar c = source_[at_];
            if (c == u'(')
                ++depth;
            else if ((c == u')' && depth-- == 0) || (c == u',' && depth == 0))
                break;
        }
        return source_.sliced(start, at_ - start).simplified();
    }

    QString source_;
    qsizetype at_ = 0;
};

class GeneratorTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixtures' folder lies in the tests' folder, beside app/ in the source tree.
        const QDir folder(QDir::cleanPath(QStringLiteral(KESTRO_FIXTURES "/../../app/text_processor")));
        const QStringList files = folder.entryList({"*.cpp", "*.hpp"}, QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
        for (const QString &name : files) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            QStringList expressions;
            Scan(QString::fromUtf8(file.readAll())).run(texts, expressions);
            for (const QString &expression : expressions)
                unread[name] << expression;
        }
        texts.removeDuplicates();
    }

    void TearDown() override { Bundle::main().setLanguage({}); }

    QStringList texts;
    QMap<QString, QStringList> unread;  // by file: loc_str arguments that are no literal
};

}  // namespace

TEST_F(GeneratorTexts, EveryTextHasItsGermanEntry)
{
    for (auto file = unread.cbegin(); file != unread.cend(); ++file) {
        for (const QString &expression : file.value())
            EXPECT_TRUE(SETTING_TEXTS.contains(expression))
                << file.key().toStdString() << ": loc_str(" << expression.toStdString()
                << "): a text the walk cannot read; make it a literal or name the setting it comes from";
    }
    // The scan itself works: the paragraph field's text is among those it finds.
    ASSERT_TRUE(texts.contains(QStringLiteral("Paragraph"))) << texts.join(" | ").toStdString();

    Bundle::main().setLanguage(QStringLiteral("de"));
    for (const QString &text : texts)
        EXPECT_NE(Bundle::main().localizedString(text), text) << "no German entry for \"" << text.toStdString() << '"';
}

// A German sheet with every text the generator adds shows none of them in English.
TEST_F(GeneratorTexts, AGermanSheetShowsNoEnglishText)
{
    Bundle::main().setLanguage(QStringLiteral("de"));
    FakeDocument doc(QStringLiteral("Der _Hund_ bellt.\n\nDie Katze schläft."));  // its defaults in German
    doc.set("scramble_paragraphs", true);
    doc.set("hint_show_mode", qint64(LXTextProcessor::HINT_BEHIND_TEXT_FOLDING));
    platform::RandomSource random(1);
    const LXTextProcessor::Exercise exercise = LXTextProcessor().process(doc, LXTextProcessor::PLAIN_TEXT_MODE, random);
    ASSERT_EQ(exercise.size(), 6);
    for (const LXTextProcessor::Section &section : exercise) {
        for (const QString &text : texts)
            EXPECT_FALSE(section.text.contains(text))
                << section.tag.toStdString() << ": \"" << text.toStdString() << "\" in " << section.text.toStdString();
    }
}

// The credits of a German sheet are German: each gap's mark, alone or behind its hint, and the task
// line's total. The mark's number and "P." stay on one line (a no-break space between them).
TEST_F(GeneratorTexts, AGermanSheetCountsItsCreditsInGerman)
{
    Bundle::main().setLanguage(QStringLiteral("de"));
    const auto sheet = [](qint64 hint_mode) {
        FakeDocument doc(QStringLiteral("Der _Hund_ _bellt (2cr)_ und _lief [laufen] (2cr)_."));
        doc.set("hint_show_mode", hint_mode);
        platform::RandomSource random(1);
        QMap<QString, QString> sections;
        for (const LXTextProcessor::Section &section :
             LXTextProcessor().process(doc, LXTextProcessor::PLAIN_TEXT_MODE, random))
            sections[section.tag] = section.text;
        return sections;
    };
    const QMap<QString, QString> before = sheet(LXTextProcessor::HINT_BEFORE_TEXT);
    EXPECT_EQ(before.value("task_text"),
              QStringLiteral("Füllen Sie die Lücken mit den folgenden Wörtern (Punkte insgesamt: 5)."));
    EXPECT_EQ(before.value("gap_text").count(QStringLiteral("(1\u00A0P.)")), 1)
        << before.value("gap_text").toStdString();
    EXPECT_EQ(before.value("gap_text").count(QStringLiteral("(2\u00A0P.)")), 2)
        << before.value("gap_text").toStdString();
    const QString behind = sheet(LXTextProcessor::HINT_BEHIND_GAPS).value("gap_text");
    EXPECT_TRUE(behind.contains(QStringLiteral("(laufen 2\u00A0P.)"))) << behind.toStdString();
    EXPECT_FALSE(behind.contains(QStringLiteral("cr)"))) << behind.toStdString();
}

namespace {

// Every German text the program ships for the teacher to read: its string table, its manual, and
// the German templates' titles, descriptions and settings, as they stand in the source tree.
QStringList shipped_german_texts()
{
    const QString resources = QDir::cleanPath(QStringLiteral(KESTRO_FIXTURES "/../../resources"));
    QStringList texts;
    QFile table(resources + QStringLiteral("/translations/kestro_de.ts"));
    EXPECT_TRUE(table.open(QIODevice::ReadOnly)) << table.fileName().toStdString();
    QXmlStreamReader xml(&table);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"translation")
            texts << xml.readElementText();
    }
    QStringList files = {resources + QStringLiteral("/help/manual_de.html")};
    const QDir templates(resources + QStringLiteral("/templates"));
    for (const QString &folder : templates.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir one(templates.filePath(folder));
        for (const QString &name : one.entryList({"*_de.txt"}, QDir::Files))
            files << one.filePath(name);
        if (folder.contains(QStringLiteral("_de_")))
            files << one.filePath(QStringLiteral("settings.json"));
    }
    for (const QString &path : files) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        texts << QString::fromUtf8(file.readAll());
    }
    return texts;
}

}  // namespace

// The program speaks to the teacher in one form of address, "Sie", as its templates do, and saves
// with one verb, "speichern", as its menus do; a new German document's task texts say so too.
// A document keeps the task text it was made with.
TEST_F(GeneratorTexts, TheGermanTextsSaySieAndSpeichern)
{
    Bundle::main().setLanguage(QStringLiteral("de"));
    const struct {
        const char *english;
        const char *german;
    } cases[] = {
        {"Fill the gaps with the following words", "Füllen Sie die Lücken mit den folgenden Wörtern"},
        {"and bring the paragraphs into the correct order", "und bringen Sie die Absätze in die richtige Reihenfolge"},
        {"Revert to Saved", "Zurück zur gespeicherten Version"},
        {"“%1” has not been saved to a file yet.", "„%1“ wurde noch nicht in einer Datei gespeichert."},
        {"Do you want to revert to the most recently saved version of the document “%1”?",
         "Möchten Sie das Dokument „%1“ auf die zuletzt gespeicherte Version zurücksetzen?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Bundle::main().localizedString(QString::fromUtf8(c.english)).toStdString(), c.german) << c.english;

    FakeDocument fresh(QStringLiteral("Der _Hund_ bellt."));
    EXPECT_EQ(fresh.get("task_text").toString(), QStringLiteral("Füllen Sie die Lücken mit den folgenden Wörtern"));
    EXPECT_EQ(fresh.get("scramble_task_text").toString(),
              QStringLiteral("und bringen Sie die Absätze in die richtige Reihenfolge"));
    FakeDocument stored(QStringLiteral("Der _Hund_ bellt."));
    stored.set("task_text", QStringLiteral("Fülle die Lücken mit den folgenden Wörtern"));
    platform::RandomSource random(1);
    EXPECT_TRUE(LXTextProcessor()
                    .process(stored, LXTextProcessor::PLAIN_TEXT_MODE, random)
                    .first()
                    .text.startsWith(QStringLiteral("Fülle die Lücken")));

    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression informal(
        QStringLiteral("\\b(du|dich|dir|dein|deine|deinen|deinem|deiner|deines)\\b"), options);
    static const QRegularExpression secured(QStringLiteral("\\b(gesichert\\w*|sichern|sichert|sicherte|sicherten)\\b"),
                                            options);
    const QStringList texts = shipped_german_texts();
    ASSERT_GT(texts.size(), 100);
    for (const QString &text : texts) {
        EXPECT_FALSE(informal.match(text).hasMatch()) << informal.match(text).captured().toStdString();
        EXPECT_FALSE(secured.match(text).hasMatch()) << secured.match(text).captured().toStdString();
    }
}
