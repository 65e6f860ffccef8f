// The sentence about a stored setting that could not be used, in the teacher's words: in German with
// German quotation marks and a decimal comma, and in either language for every setting and every
// kind of value it cannot take, a sentence that begins with a capital letter, ends with a full
// stop and names no setting key or model class, unless no control shows the setting.

#include "document/lx_setting_notice.hpp"
#include "document_test_support.hpp"
#include "platform/foundation/bundle.hpp"
#include "screenshot_folder.hpp"

#include <gtest/gtest.h>

using namespace document_test;
using platform::ArchiveValue;

namespace {

// The notes of `model` read back from its archive with the setting `key` holding `value`.
QStringList notes_for(const LXConfigModel &model, const QString &key, const ArchiveValue &value)
{
    QList<LXSettingMisfit> misfits;
    model.read_archive(with_value(model.encode(), key, value), &misfits);
    QStringList notes;
    for (const LXSettingMisfit &misfit : misfits)
        notes << LXSettingNotice::note(model, misfit);
    return notes;
}

}  // namespace

TEST(SettingNotice, GermanSentencesWithGermanQuotesAndDecimalCommas)
{
    KeptLanguage kept;
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    const LXTextProcessingConfig exercise;
    const LXSourceTextConfig source;
    const struct {
        const LXConfigModel &model;
        const char *key;
        ArchiveValue value;
        const char *note;
    } cases[] = {
        {exercise, "hint_show_mode", ArchiveValue(qint64(5)),
         "Hinweise: „Hinweise zeigen“ enthielt 5, was keine der Möglichkeiten ist; eingestellt ist jetzt „vor dem "
         "Text“."},
        {exercise, "gap_length", ArchiveValue(7.5),
         "Lücken: „Länge der Lücken“ enthielt 7,5, was keine Stufe des Schiebereglers ist; eingestellt ist jetzt 2."},
        {exercise, "gap_length", ArchiveValue(qint64(31)),
         "Lücken: „Länge der Lücken“ enthielt 31, was außerhalb des Schiebereglers von 1 bis 30 liegt; eingestellt "
         "ist jetzt 2."},
        {exercise, "gap_number_gaps", ArchiveValue("ja"),
         "Lücken: „Lücken nummerieren“ enthielt „ja“, was weder „an“ noch „aus“ bedeutet; das Kästchen ist jetzt "
         "nicht angekreuzt."},
        {exercise, "gap_fill_character", ArchiveValue(platform::ArchiveArray{}),
         "Lücken: „Füllzeichen der Lücken“ enthielt eine Liste, was kein Text ist; im Feld steht jetzt „_“."},
        {source, "lang_tag", ArchiveValue(qint64(9)),
         "Wortarten: „Wortart wählen“ enthielt 9, was keine der Möglichkeiten ist; eingestellt ist jetzt „Nomen“."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(notes_for(c.model, QString::fromLatin1(c.key), c.value), QStringList{QString::fromUtf8(c.note)});
    }
}

TEST(SettingNotice, EveryNoteIsASentenceInTheTeachersWords)
{
    KeptLanguage kept;
    const LXTextProcessingConfig exercise;
    const LXSourceTextConfig source;
    const ArchiveValue hostile[] = {ArchiveValue("x"),
                                    ArchiveValue(0.5),
                                    ArchiveValue(qint64(-99)),
                                    ArchiveValue(qint64(99)),
                                    ArchiveValue(platform::ArchiveDictionary{}),
                                    setting_object("NSURL", "integer", qint64(2))};
    for (const char *language : {"en", "de"}) {
        platform::Bundle::main().setLanguage(QString::fromLatin1(language));
        for (const LXConfigModel *model :
             {static_cast<const LXConfigModel *>(&exercise), static_cast<const LXConfigModel *>(&source)}) {
            for (const QString &key : model->keys()) {
                const bool has_control =
                    LXSettingNotice::control_of(model->class_name(), key).kind != LXSettingNotice::Kind::Internal;
                for (const ArchiveValue &value : hostile) {
                    for (const QString &note : notes_for(*model, key, value)) {
                        SCOPED_TRACE(note.toStdString());
                        EXPECT_TRUE(note.front().isUpper());
                        EXPECT_TRUE(note.endsWith(u'.'));
                        EXPECT_FALSE(note.contains(model->class_name()));
                        if (has_control)
                            EXPECT_FALSE(note.contains(key));
                        EXPECT_EQ(note.contains(u'„'), QLatin1String(language) == QLatin1String("de"));
                    }
                }
            }
        }
    }
}
