// Changes made in the preview, which the document does not keep, in the program's own pieces: the
// window counts as changed while the preview holds them, whatever the document's own state, and
// closing or quitting asks before they are lost; the answer Cancel keeps every window open.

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
    struct Case {
        const char *what;
        std::function<void(LXKestroDocument *)> act;
        bool marked;
        bool document_edited;
    };
    const Case cases[] = {
        {"nothing done", [](LXKestroDocument *) {}, false, false},
        {"typed into the preview", type_into_preview, true, false},
        {"a word made bold",
         [](LXKestroDocument *document) {
             controller_of(document)->preview_text_controller()->view()->toggle_trait(LXPreviewTextview::BOLD_TRAIT);
         },
         true, false},
        {"typed, then the document's own change saved",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             document->updateChangeCount(platform::Document::ChangeDone);
             document->updateChangeCount(platform::Document::ChangeCleared);
         },
         true, false},
        {"typed, then a setting changed, which makes the preview anew",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             change_a_setting(document);
         },
         true, true},
        {"typed, then a setting changed and undone",
         [](LXKestroDocument *document) {
             type_into_preview(document);
             change_a_setting(document);
             document->undoManager()->undo();
         },
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LXKestroDocument *document = open_in_preview();
        ASSERT_NE(document, nullptr) << panels_.asked.join(u'\n').toStdString();
        c.act(document);
        EXPECT_EQ(document->isDocumentEdited(), c.document_edited);
        EXPECT_EQ(controller_of(document)->window()->isWindowModified(), c.marked);
        document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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

    // Let go, the document's own changes are asked about next, as ever.
    document->updateChangeCount(platform::Document::ChangeDone);
    questions.asked.clear();
    questions.close_anyway = true;
    EXPECT_TRUE(program_.interaction.closeDocument(document));
    EXPECT_EQ(questions.asked, QStringList{"close:Blatt"});
    EXPECT_EQ(panels_.asked, QStringList{"save:Blatt"});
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
