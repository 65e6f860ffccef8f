// Changes made in the preview, which the document does not keep, in the program's own pieces: the
// window counts as changed while the preview holds them, whatever the document's own state, and
// its title says what is unsaved; a save says once that they were not saved; closing or quitting
// asks before they are lost (in the one question whether to save, when the document has changes
// too); the answer Cancel keeps every window open.

#include "../document/document_test_support.hpp"
#include "grabbed_picture.hpp"
#include "platform/foundation/bundle.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "preview_questions.hpp"
#include "shell/kestro_program.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gmock/gmock.h>

namespace {

// Close and Quit of a changed document are answered Don't Save; each question is recorded.
class ClosingPanels : public platform::Panels {
public:
    QStringList asked;

    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &name) override
    {
        asked << QStringLiteral("save:") + name;
        return SaveChoice::DontSave;
    }
    SaveChoice askToSaveChangesAlsoLosing(QWidget *, const QString &name, const QString &also_lost) override
    {
        asked << QStringLiteral("save:") + name + QStringLiteral(" also:") + also_lost;
        return SaveChoice::DontSave;
    }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override { asked << what + details; }
    void showAbout(QWidget *) override {}
};

class PreviewChangesWindowTest : public testing::Test {
protected:
    PreviewChangesWindowTest() : former_panels_(platform::Panels::install(&panels_))
    {
        platform::Bundle::main().setLanguage(QStringLiteral("en"));
    }
    ~PreviewChangesWindowTest() override
    {
        for (platform::Document *document : program_.documents.documents())
            document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Panels::install(former_panels_);
        platform::Bundle::main().setLanguage({});
    }

    // The saved package "Blatt", opened in its window and shown in the preview mode.
    LXKestroDocument *open_in_preview()
    {
        const QString path = dir_.filePath(QStringLiteral("Blatt.kestro"));
        LXKestroDocument saved;
        saved.setString(QStringLiteral("Der Hund _bellt_ laut im Garten."));
        saved.saveToURL(path);
        const QList<platform::Document *> opened = program_.interaction.openDocuments({path});
        auto *document = opened.isEmpty() ? nullptr : dynamic_cast<LXKestroDocument *>(opened.first());
        if (document)
            controller_of(document)->change_view_mode(LXViewMode::Preview);
        return document;
    }
    static LXKestroWindowController *controller_of(LXKestroDocument *document)
    {
        return dynamic_cast<LXKestroWindowController *>(document->window_controller());
    }
    static void type_into_preview(LXKestroDocument *document)
    {
        LXPreviewTextview *view = controller_of(document)->preview_text_controller()->view();
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, QStringLiteral(" Zugabe"));
    }
    static void change_a_setting(LXKestroDocument *document)
    {
        document->text_processing_config()->set_value_for_key(QVariant(true), QStringLiteral("gap_number_gaps"));
        document->undoManager()->closeEventGroup();
    }

    ClosingPanels panels_;
    platform::Panels *former_panels_;
    KestroProgram program_;
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(PreviewChangesWindowTest, TheWindowIsMarkedChangedWhileThePreviewHoldsChanges)
{
    const QString preview_only = QStringLiteral("Blatt[*] — changes in the preview");
    const QString both = QStringLiteral("Blatt[*] — changes in the document and in the preview");
    struct Case {
        const char *what;
        std::function<void(LXKestroDocument *)> act;
        bool marked;
        bool document_edited;
        QString title;
    };
    const Case cases[] = {
        {"nothing done", [](LXKestroDocument *) {}, false, false, "Blatt[*]"},
        {"typed into the preview", type_into_preview, true, false, preview_only},
        {"a word made bold",
         [](LXKestroDocument *document) {
             controller_of(document)->preview_text_controller()->view()->toggle_trait(LXPreviewTextview::BOLD_TRAIT);
         },
         true, false, preview_only},
        {"typed, then the document's own change saved",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             document->updateChangeCount(platform::Document::ChangeDone);
             document->updateChangeCount(platform::Document::ChangeCleared);
         },
         true, false, preview_only},
        {"typed, then the document changed in a way the preview does not show",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             document->updateChangeCount(platform::Document::ChangeDone);
         },
         true, true, both},
        {"typed, then a setting changed, which makes the preview anew",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             change_a_setting(document);
         },
         true, true, "Blatt[*]"},
        {"typed, then a setting changed and undone",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             change_a_setting(document);
             document->undoManager()->undo();
         },
         false, false, "Blatt[*]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LXKestroDocument *document = open_in_preview();
        ASSERT_NE(document, nullptr) << panels_.asked.join(u'\n').toStdString();
        c.act(document);
        EXPECT_EQ(document->isDocumentEdited(), c.document_edited);
        EXPECT_EQ(controller_of(document)->window()->isWindowModified(), c.marked);
        EXPECT_EQ(controller_of(document)->window()->windowTitle(), c.title);
        document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A save while the preview holds changes made in it says once that they are not part of the
// document; the window stays marked and its title says what is still unsaved. A new exercise in the
// preview, typed into again, is told of again at the next save.
TEST_F(PreviewChangesWindowTest, ASaveSaysOnceThatThePreviewsChangesAreNotSaved)
{
    LXKestroDocument *document = open_in_preview();
    ASSERT_NE(document, nullptr);
    const QString notice = QStringLiteral("The changes made in the preview are not part of the document.");
    const auto save = [&] {
        EXPECT_TRUE(program_.interaction.saveDocument(document));
        QCoreApplication::processEvents();
    };
    save();
    EXPECT_THAT(panels_.asked, testing::IsEmpty()) << "nothing in the preview: nothing to tell";

    type_into_preview(document);
    save();
    ASSERT_EQ(panels_.asked.size(), 1);
    EXPECT_TRUE(panels_.asked[0].startsWith(notice)) << panels_.asked[0].toStdString();
    EXPECT_TRUE(panels_.asked[0].contains(QStringLiteral("PDF"))) << panels_.asked[0].toStdString();
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(controller_of(document)->window()->isWindowModified());
    EXPECT_EQ(controller_of(document)->window()->windowTitle(), QStringLiteral("Blatt[*] — changes in the preview"));

    save();
    EXPECT_EQ(panels_.asked.size(), 1) << "told once";

    change_a_setting(document);
    type_into_preview(document);
    save();
    EXPECT_EQ(panels_.asked.size(), 2) << "new changes in a new preview";
}

TEST_F(PreviewChangesWindowTest, ClosingAndQuittingAskBeforeThePreviewsChangesAreLost)
{
    RecordingPreviewPanels questions;
    LXKestroDocument *document = open_in_preview();
    ASSERT_NE(document, nullptr);

    // Nothing in the preview of the teacher's own making: nothing to ask.
    EXPECT_TRUE(program_.interaction.shouldCloseDocument(document));
    EXPECT_THAT(questions.asked, testing::IsEmpty());

    type_into_preview(document);
    questions.close_anyway = false;
    EXPECT_FALSE(program_.interaction.closeDocument(document));
    EXPECT_FALSE(program_.interaction.terminate());
    EXPECT_EQ(questions.asked, (QStringList{"close:Blatt", "close:Blatt"}));
    EXPECT_FALSE(document->isClosed());
    EXPECT_TRUE(controller_of(document)->window()->isVisible());
    EXPECT_TRUE(controller_of(document)->preview_text_controller()->string().contains(QStringLiteral("Zugabe")));
    EXPECT_THAT(panels_.asked, testing::IsEmpty()) << "kept, the document is not asked about";

    // With changes of the document's own, one question names both: the document's changes, to
    // save or not, and the preview's, lost either way.
    document->updateChangeCount(platform::Document::ChangeDone);
    questions.asked.clear();
    for (const bool quitting : {true, false}) {
        SCOPED_TRACE(quitting ? "Quit" : "Close");
        panels_.asked.clear();
        EXPECT_TRUE(quitting ? program_.interaction.shouldCloseDocument(document)
                             : program_.interaction.closeDocument(document));
        EXPECT_THAT(questions.asked, testing::IsEmpty());
        ASSERT_EQ(panels_.asked.size(), 1);
        EXPECT_TRUE(panels_.asked[0].startsWith(
            QStringLiteral("save:Blatt also:The changes made in the preview of “Blatt” are lost either way")))
            << panels_.asked[0].toStdString();
    }
}

// The two questions as the teacher reads them, in English and in German; Cancel is the answer a
// Return or an Escape gives, so a hasty key loses nothing.
TEST_F(PreviewChangesWindowTest, TheQuestionsReadInTheProgramsLanguage)
{
    const struct {
        const char *language;
        QStringList close, word;  // the question, then its buttons in alphabetical order
    } languages[] = {
        {"en",
         {"The changes made in the preview of “Blatt” will be lost.", "Cancel", "Close Anyway"},
         {"The changes made in the preview will not be in the Word file.", "Cancel", "Export Anyway"}},
        {"de",
         {"Die Änderungen in der Vorschau von „Blatt“ gehen verloren.", "Abbrechen", "Trotzdem schließen"},
         {"Die Änderungen in der Vorschau werden nicht in der Word-Datei stehen.", "Abbrechen",
          "Trotzdem exportieren"}},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        platform::Bundle::main().setLanguage(QString::fromLatin1(language.language));
        const auto read = [&](const QString &picture, const std::function<bool()> &ask) {
            QStringList shown;
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                box->adjustSize();
                picture::grab(box, picture + u'-' + QString::fromLatin1(language.language));
                shown << box->text();
                QStringList buttons;
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
                buttons.sort();
                shown << buttons;
                EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->escapeButton());
                box->defaultButton()->click();
            });
            EXPECT_FALSE(ask()) << "the default answer went on";
            return shown;
        };
        LXPreviewPanels &real = LXPreviewPanels::current();
        EXPECT_EQ(read(QStringLiteral("preview-close-question"),
                       [&] { return real.confirm_close_losing_changes(nullptr, QStringLiteral("Blatt")); }),
                  language.close);
        EXPECT_EQ(
            read(QStringLiteral("preview-word-question"), [&] { return real.confirm_export_without_changes(nullptr); }),
            language.word);
    }
}
