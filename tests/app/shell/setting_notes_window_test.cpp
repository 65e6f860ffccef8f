// Opening a document in the program's window, offscreen: a setting that held a value it cannot
// use is named once in a notice over the window (and again only after the next read, Revert to
// Saved), the document opens whole, and Save writes the value in use. A slider's stop between
// whole numbers is no such value: the window opens without a notice, and building its inspectors
// (whose sliders are bound to the settings) leaves the stored stop as it was.

#include "../document/document_test_support.hpp"
#include "grabbed_picture.hpp"
#include "platform/foundation/bundle.hpp"
#include "shell/kestro_program.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>

using namespace document_test;
using platform::ArchiveValue;
using ::testing::HasSubstr;

namespace {

// Panels that record each notice; Revert is confirmed, nothing else is asked.
class NoticePanels : public platform::Panels {
public:
    struct Notice {
        QWidget *parent;
        QString what;
        QString details;
    };
    QList<Notice> notices;
    QStringList errors;

    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::DontSave; }
    bool confirmRevert(QWidget *, const QString &) override { return true; }
    void showError(QWidget *, const QString &what, const QString &details) override { errors << what + details; }
    void showNotice(QWidget *parent, const QString &what, const QString &details) override
    {
        notices.append({parent, what, details});
    }
    void showAbout(QWidget *) override {}
};

const QString TEXT = QStringLiteral("Ein _Text_.\r\nZweite Zeile \U0001F600\n");

class SettingNotesWindowTest : public testing::Test {
protected:
    SettingNotesWindowTest() : former_panels_(platform::Panels::install(&panels_))
    {
        platform::Bundle::main().setLanguage(QStringLiteral("en"));
    }
    ~SettingNotesWindowTest() override
    {
        for (platform::Document *document : program_.documents.documents())
            document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Panels::install(former_panels_);
        platform::Bundle::main().setLanguage({});
    }

    // A package of the stored document's settings with the settings of `processing` holding the
    // values given.
    QString package(const QString &name, const QList<QPair<QString, ArchiveValue>> &processing)
    {
        ArchiveValue archived = stored_.text_processing_config()->encode();
        for (const auto &[key, value] : processing)
            archived = with_value(archived, key, value);
        QString path = dir_.filePath(name);
        write_package(path, {{"index.plist", settings_archive(stored_.source_text_config()->encode(), archived)},
                             {"content.md", TEXT.toUtf8()}});
        return path;
    }

    LXKestroDocument *open(const QString &path)
    {
        const QList<platform::Document *> opened = program_.interaction.openDocuments({path});
        return opened.isEmpty() ? nullptr : dynamic_cast<LXKestroDocument *>(opened.first());
    }

    static QWidget *window_of(LXKestroDocument *document)
    {
        return dynamic_cast<LXKestroWindowController *>(document->window_controller())->window();
    }

    NoticePanels panels_;
    platform::Panels *former_panels_;
    KestroProgram program_;
    LXKestroDocument stored_;
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(SettingNotesWindowTest, TheWindowNamesTheSettingOnceAndSaveWritesTheValueInUse)
{
    const QString path = package(QStringLiteral("Lektion.kestro"), {{"gap_length", ArchiveValue("seven")}});
    LXKestroDocument *document = open(path);
    ASSERT_NE(document, nullptr) << panels_.errors.join(u'\n').toStdString();
    EXPECT_THAT(panels_.errors, testing::IsEmpty());
    EXPECT_EQ(document->text_storage()->string(), TEXT);
    EXPECT_EQ(document->text_processing_config()->cval("gap_length"), QVariant(qint64(2)));

    ASSERT_EQ(panels_.notices.size(), 1);
    const NoticePanels::Notice &notice = panels_.notices.first();
    EXPECT_EQ(notice.parent, window_of(document));
    EXPECT_TRUE(notice.parent->isVisible());
    EXPECT_THAT(notice.what.toStdString(), HasSubstr("“Lektion”"));
    EXPECT_THAT(notice.details.toStdString(),
                HasSubstr("Gaps: “Length of gaps” held “seven”, which is not a number; it is now set to 2."));

    // Showing the window again, or going on with it, tells nothing more.
    document->window_controller()->showWindow();
    QApplication::processEvents();
    EXPECT_EQ(panels_.notices.size(), 1);

    // Revert to Saved reads the package again, and that read says it again, once.
    document->setString(QStringLiteral("geändert"));
    document->updateChangeCount(platform::Document::ChangeDone);
    ASSERT_TRUE(program_.interaction.revertDocument(document));
    EXPECT_EQ(document->text_storage()->string(), TEXT);
    ASSERT_EQ(panels_.notices.size(), 2);
    EXPECT_THAT(panels_.notices.last().details.toStdString(), HasSubstr("“Length of gaps”"));

    ASSERT_TRUE(program_.interaction.saveDocument(document));
    LXKestroDocument reread;
    reread.readFromURL(path, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(reread.text_processing_config()->cval("gap_length"), QVariant(qint64(2)));
    EXPECT_THAT(reread.take_setting_notes(), testing::IsEmpty());
    EXPECT_EQ(settings_of(reread), settings_of(*document));
}

TEST_F(SettingNotesWindowTest, SliderStopsBetweenWholeNumbersOpenWithoutANoticeAndStayAsTheyAre)
{
    const double switched_stop = 5 + 3 * 25.0 / 19;  // 20 marks over the equal sizing's 5 to 30
    const double count_stop = 18 * 20.0 / 19;
    const double interval_stop = 20.0 / 19;
    const QString path =
        package(QStringLiteral("Stufen.kestro"), {{"gap_sizing_mode", ArchiveValue(qint64(1))},
                                                  {"gap_length", ArchiveValue(switched_stop)},
                                                  {"hint_text_distractors_number", ArchiveValue(count_stop)},
                                                  {"nth_word_gap_every", ArchiveValue(interval_stop)}});
    LXKestroDocument *document = open(path);
    ASSERT_NE(document, nullptr) << panels_.errors.join(u'\n').toStdString();
    QApplication::processEvents();
    EXPECT_THAT(panels_.notices, testing::IsEmpty());
    const LXTextProcessingConfig &processing = *document->text_processing_config();
    EXPECT_EQ(processing.cval("gap_length"), QVariant(switched_stop));
    EXPECT_EQ(processing.cval("hint_text_distractors_number"), QVariant(count_stop));
    EXPECT_EQ(processing.cval("nth_word_gap_every"), QVariant(interval_stop));
    EXPECT_FALSE(document->isDocumentEdited());

    ASSERT_TRUE(program_.interaction.saveDocument(document));
    LXKestroDocument reread;
    reread.readFromURL(path, LXKestroDocument::DOCUMENT_TYPE);
    EXPECT_EQ(reread.text_processing_config()->cval("gap_length"), QVariant(switched_stop));
    EXPECT_EQ(reread.text_processing_config()->cval("hint_text_distractors_number"), QVariant(count_stop));
}

// The notice as the teacher reads it over the window, in English and in German: what held what,
// in the words of the sidebar and with the language's quotation marks, each sentence with its
// capital and its full stop.
TEST_F(SettingNotesWindowTest, TheNoticeSpeaksTheTeachersWords)
{
    const struct {
        const char *language;
        QStringList lines;
    } languages[] = {
        {"en",
         {"Some settings of “Lektion” could not be used and are at their defaults.",
          "Hints: “Show hints” held 5, which is none of its choices; it is now set to “before text”.",
          "Gaps: “Length of gaps” held 7.5, which is no stop of the slider; it is now set to 2.",
          "Saving the document stores the values now in use."}},
        {"de",
         {"Einige Einstellungen von „Lektion“ waren nicht verwendbar und stehen auf ihren Standardwerten.",
          "Hinweise: „Hinweise zeigen“ enthielt 5, was keine der Möglichkeiten ist; eingestellt ist jetzt „vor dem "
          "Text“.",
          "Lücken: „Länge der Lücken“ enthielt 7,5, was keine Stufe des Schiebereglers ist; eingestellt ist jetzt 2.",
          "Beim Speichern des Dokuments werden die jetzt verwendeten Werte geschrieben."}},
    };
    platform::Panels *recording = platform::Panels::install(nullptr);
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        platform::Bundle::main().setLanguage(QString::fromLatin1(language.language));
        const QString path = package(QStringLiteral("%1/Lektion.kestro").arg(language.language),
                                     {{"hint_show_mode", ArchiveValue(qint64(5))}, {"gap_length", ArchiveValue(7.5)}});
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->adjustSize();
            picture::grab(box, QStringLiteral("setting-notice-%1").arg(language.language));
            shown = (box->text() + u'\n' + box->informativeText()).split(u'\n', Qt::SkipEmptyParts);
            box->accept();
        });
        ASSERT_NE(open(path), nullptr);
        EXPECT_EQ(shown, language.lines);
        for (const QString &line : shown) {
            EXPECT_TRUE(line.front().isUpper()) << line.toStdString();
            EXPECT_TRUE(line.endsWith(u'.')) << line.toStdString();
        }
    }
    platform::Panels::install(recording);
}
