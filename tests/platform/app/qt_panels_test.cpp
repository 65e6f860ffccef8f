// The real Open and Save dialogs, driven offscreen: a package folder is a document, chosen by a
// double click or Return as a file is, not a folder to step into; a package that exists is a
// target to replace (after asking); a name without the extension gets it; a name whose bytes are
// not UTF-8 comes back with its bytes; Qt's own texts of the dialogs speak the program's language.

#include "platform/app/qt_panels.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/file_path.hpp"
#include "stuck_dialog_closer.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs `step` on the modal dialog of type T as soon as it shows. The watcher returned stops with
// the step, or when deleted.
template <class T>
QTimer *whenShown(std::function<void(T *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            step(dialog);
        }
    });
    timer->start();
    return timer;
}

void clickButton(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    box->reject();
}

// The dialog's file list (list or detail view, whichever shows) and the row of `name` in it, once
// the file system model has read the folder.
std::pair<QAbstractItemView *, QModelIndex> rowOf(QFileDialog *dialog, const QString &name)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        for (auto *view : dialog->findChildren<QAbstractItemView *>()) {
            if (!view->isVisible() || (view->objectName() != u"listView" && view->objectName() != u"treeView"))
                continue;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex index = view->model()->index(row, 0, root);
                if (index.data().toString() == name)
                    return {view, index};
            }
        }
        QTest::qWait(10);
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return {nullptr, {}};
}

// A double click on the row, as a user gives it: a press, a release and the double click.
void doubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

class SaveDialogTest : public ::testing::Test {
protected:
    SaveDialogTest()
    {
        QDir(dir_.path()).mkdir(QStringLiteral("lesson.kestro"));
        QDir(dir_.path()).mkdir(QStringLiteral("folder"));
        QFile(path(QStringLiteral("lesson.kestro/index.plist"))).open(QIODevice::WriteOnly);
        platform::QtPanels::setPackageExtension(QStringLiteral("kestro"));
    }
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    QTemporaryDir dir_;
    StuckDialogCloser stuck_dialogs_{std::chrono::seconds(5)};
    platform::QtPanels panels_;
};

}  // namespace

TEST_F(SaveDialogTest, AnExistingPackageIsReplacedAfterAsking)
{
    whenShown<QFileDialog>([](QFileDialog *dialog) {
        whenShown<QMessageBox>([](QMessageBox *box) { clickButton(box, QStringLiteral("Replace")); });
        static_cast<QDialog *>(dialog)->accept();  // the suggested package is selected
    });
    EXPECT_EQ(panels_.chooseSaveLocation(nullptr, path(QStringLiteral("lesson.kestro")), QStringLiteral("kestro")),
              path(QStringLiteral("lesson.kestro")));
}

TEST_F(SaveDialogTest, CancellingTheReplaceKeepsTheDialogOpen)
{
    bool stillOpen = false;
    whenShown<QFileDialog>([&stillOpen](QFileDialog *dialog) {
        whenShown<QMessageBox>([dialog, &stillOpen](QMessageBox *box) {
            clickButton(box, QStringLiteral("Cancel"));
            QTimer::singleShot(0, dialog, [dialog, &stillOpen] {
                stillOpen = dialog->isVisible();
                dialog->reject();
            });
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(panels_.chooseSaveLocation(nullptr, path(QStringLiteral("lesson.kestro")), QStringLiteral("kestro")),
              QString());
    EXPECT_TRUE(stillOpen);
}

TEST_F(SaveDialogTest, ADoubleClickOnAPackageChoosesItToReplace)
{
    bool asked = false;
    whenShown<QFileDialog>([this, &asked](QFileDialog *dialog) {
        dialog->setDirectory(dir_.path());
        whenShown<QMessageBox>([&asked](QMessageBox *box) {
            asked = true;
            clickButton(box, QStringLiteral("Replace"));
        });
        const auto [view, index] = rowOf(dialog, QStringLiteral("lesson.kestro"));
        if (view)
            doubleClick(view, index);
    });
    EXPECT_EQ(panels_.chooseSaveLocation(nullptr, path(QStringLiteral("homework.kestro")), QStringLiteral("kestro")),
              path(QStringLiteral("lesson.kestro")));
    EXPECT_TRUE(asked);
}

// A package opens as a document from the file list, by a double click or by Return on it; an
// ordinary folder is still stepped into.
TEST_F(SaveDialogTest, OpenTakesAPackageFromTheFileListAsADocument)
{
    for (const bool byKey : {false, true}) {
        QString entered;
        whenShown<QFileDialog>([this, byKey, &entered](QFileDialog *dialog) {
            dialog->setDirectory(dir_.path());
            const auto [folderView, folder] = rowOf(dialog, QStringLiteral("folder"));
            if (folderView)
                doubleClick(folderView, folder);
            entered = dialog->directory().dirName();
            dialog->setDirectory(dir_.path());
            const auto [view, index] = rowOf(dialog, QStringLiteral("lesson.kestro"));
            if (!view)
                return;
            if (byKey) {
                view->setCurrentIndex(index);
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                doubleClick(view, index);
            }
        });
        EXPECT_EQ(panels_.chooseDocumentsToOpen(nullptr), QStringList{path(QStringLiteral("lesson.kestro"))})
            << (byKey ? "Return" : "double click");
        EXPECT_EQ(entered, QStringLiteral("folder"));
    }
}

// Save As suggests the document's own package; a name that is not UTF-8 is still that package,
// replaced after asking, and comes back with its own bytes.
TEST_F(SaveDialogTest, SaveAsKnowsAPackageWhoseNameIsNotUtf8)
{
    const QByteArray own = platform::encodeFileName(dir_.path()) + "/le\xE7on.kestro";
    ASSERT_EQ(::mkdir(own.constData(), 0700), 0);
    bool asked = false;
    whenShown<QFileDialog>([&asked](QFileDialog *dialog) {
        whenShown<QMessageBox>([&asked](QMessageBox *box) {
            asked = true;
            clickButton(box, QStringLiteral("Replace"));
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    const QString chosen = panels_.chooseSaveLocation(nullptr, platform::decodeFileName(own), QStringLiteral("kestro"));
    EXPECT_EQ(platform::encodeFileName(chosen), own);
    EXPECT_TRUE(asked);
    ::rmdir(own.constData());  // Qt cannot see it to clean up
}

// Qt's own texts of the dialog (its buttons, labels and list headings) follow the language.
TEST_F(SaveDialogTest, TheGermanOpenDialogSpeaksGerman)
{
    ASSERT_FALSE(platform::Bundle::qtTablePath(QStringLiteral("de")).isEmpty())
        << "Qt's German translations are missing (Debian: qt6-translations-l10n)";
    platform::Bundle::main().setLanguage(QStringLiteral("de"));
    QStringList buttons;
    whenShown<QFileDialog>([&buttons](QFileDialog *dialog) {
        for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons << button->text();
        dialog->reject();
    });
    panels_.chooseDocumentsToOpen(nullptr);
    platform::Bundle::main().setLanguage({});
    EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(u',').toStdString();
}

TEST_F(SaveDialogTest, ANewNameGetsTheExtension)
{
    whenShown<QFileDialog>([](QFileDialog *dialog) {
        dialog->selectFile(QStringLiteral("homework"));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(panels_.chooseSaveLocation(nullptr, path(QStringLiteral("lesson.kestro")), QStringLiteral("kestro")),
              path(QStringLiteral("homework.kestro")));
}

// Qt's dialog shows the name with U+FFFD for the byte 0xFF; the package chosen is still the one
// with that byte, and opens as a document instead of being stepped into.
TEST_F(SaveDialogTest, APackageWhoseNameIsNotUtf8OpensWithItsBytes)
{
    platform::QtPanels::setPackageExtension(QStringLiteral("kestro"));
    const QByteArray package = QFile::encodeName(dir_.path()) + "/ok\xFF.kestro";
    ASSERT_EQ(::mkdir(package.constData(), 0755), 0);
    whenShown<QFileDialog>([this](QFileDialog *dialog) {
        dialog->setDirectory(dir_.path());
        dialog->selectFile(QStringLiteral("ok\uFFFD.kestro"));
        static_cast<QDialog *>(dialog)->accept();
    });
    const QStringList chosen = panels_.chooseDocumentsToOpen(nullptr);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(platform::encodeFileName(chosen.first()), package);
    ::rmdir(package.constData());
}

// The name typed into the dialog's field, then Save, as a user gives them.
void typeNameAndSave(QFileDialog *dialog, const QString &name)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!field || !buttons) {
        ADD_FAILURE() << "no name field or buttons";
        dialog->reject();
        return;
    }
    field->setText(name);  // typed, its completer would offer a name already there
    for (QAbstractButton *button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            return button->click();
    }
    ADD_FAILURE() << "no Save button";
    dialog->reject();
}

// The question is asked for the name that will be written, whatever the format: the typed name
// with the extension added where it lacks it (in any case), a file or a package alike. Declined,
// the dialog stays open and nothing is chosen.
TEST_F(SaveDialogTest, AsksBeforeReplacingWhatTheNameWritten)
{
    const struct {
        const char *extension;
        const char *existing;  // a file, or a folder when it ends in "/"
        const char *typed;
        const char *asked;  // the name the question names; null: none asked
        bool replace;
        const char *chosen;  // null: nothing
    } cases[] = {
        {"rtf", "victim.txt.rtf", "victim.txt", "victim.txt.rtf", true, "victim.txt.rtf"},
        {"rtf", "Upper.RTF", "Upper.RTF", "Upper.RTF", true, "Upper.RTF"},
        {"rtf", "Upper.RTF.rtf", "Upper.RTF", nullptr, false, "Upper.RTF"},
        {"docx", "report.docx", "report", "report.docx", false, nullptr},
        {"docx", "report.docx", "report.txt", nullptr, false, "report.txt.docx"},
        {"kestro", "notes.txt.kestro/", "notes.txt", "notes.txt.kestro", true, "notes.txt.kestro"},
        {"kestro", "Lesson.KESTRO/", "Lesson.KESTRO", "Lesson.KESTRO", true, "Lesson.KESTRO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + c.typed);
        QTemporaryDir folder;
        const QString existing = QString::fromUtf8(c.existing);
        if (existing.endsWith(u'/'))
            QDir(folder.path()).mkdir(existing.chopped(1));
        else
            QFile(folder.filePath(existing)).open(QIODevice::WriteOnly);
        QString asked;
        QPointer<QTimer> question;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            question = whenShown<QMessageBox>([&, dialog](QMessageBox *box) {
                asked = box->text();
                clickButton(box, c.replace ? QStringLiteral("Replace") : QStringLiteral("Cancel"));
                if (!c.replace)
                    QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
            });
            typeNameAndSave(dialog, QString::fromUtf8(c.typed));
        });
        const QString chosen =
            panels_.chooseSaveLocation(nullptr, folder.filePath(QStringLiteral("Untitled")), c.extension);
        EXPECT_EQ(chosen.toStdString(),
                  c.chosen ? folder.filePath(QString::fromUtf8(c.chosen)).toStdString() : std::string());
        if (c.asked) {
            EXPECT_TRUE(asked.contains(QStringLiteral("“%1”").arg(QString::fromUtf8(c.asked)))) << asked.toStdString();
        } else {
            EXPECT_EQ(asked.toStdString(), "");
        }
        delete question;  // a question never shown
    }
}

// The filter names what is written: an export's format, not the program's documents.
TEST_F(SaveDialogTest, TheFilterNamesTheFormatWritten)
{
    const struct {
        const char *extension;
        const char *filter;
    } cases[] = {
        {"rtf", "RTF documents (*.rtf)"},
        {"docx", "Word documents (*.docx)"},
        {"kestro", "%1 documents (*.kestro)"},
    };
    for (const auto &c : cases) {
        QStringList filters;
        whenShown<QFileDialog>([&filters](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            static_cast<QDialog *>(dialog)->reject();
        });
        panels_.chooseSaveLocation(nullptr, QString(), QString::fromLatin1(c.extension));
        EXPECT_EQ(filters, QStringList{QString::fromUtf8(c.filter).arg(QCoreApplication::applicationName())})
            << c.extension;
    }
}

// The dialog opens with the proposed name in its name field, in the proposed folder: a new file
// beside a package, the package itself (Save As), or a bare name.
TEST_F(SaveDialogTest, TheProposedNameStandsInTheNameField)
{
    const struct {
        QString proposed;
        const char *extension;
        QString name;
        QString folder;  // empty: wherever the dialog starts
    } cases[] = {
        {path(QStringLiteral("Letter.rtf")), "rtf", QStringLiteral("Letter.rtf"), dir_.path()},
        {path(QStringLiteral("lesson.kestro")), "kestro", QStringLiteral("lesson.kestro"), dir_.path()},
        {QStringLiteral("Untitled.docx"), "docx", QStringLiteral("Untitled.docx"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        QString name;
        QString folder;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name = field->text();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
        panels_.chooseSaveLocation(nullptr, c.proposed, QString::fromLatin1(c.extension));
        EXPECT_EQ(name, c.name);
        if (!c.folder.isEmpty())
            EXPECT_EQ(QDir(folder).canonicalPath(), QDir(c.folder).canonicalPath());
    }
}

// The Save dialog's button reads "Save" for a package's name, typed or chosen in the list, though
// Qt names it "Open" for a folder's. (Accepted on a package, the question about replacing it
// follows: AsksBeforeReplacingWhatTheNameWritten.)
TEST_F(SaveDialogTest, TheSaveButtonReadsSaveForAPackage)
{
    const struct {
        const char *language;
        const char *typed;   // null: the package's row chosen in the list
        const char *button;  // its text without the mnemonic's "&"
    } cases[] = {
        {"en", "lesson.kestro", "Save"},
        {"en", nullptr, "Save"},
        {"en", "new", "Save"},
        {"de", "lesson.kestro", "Speichern"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + (c.typed ? c.typed : "row"));
        platform::Bundle::main().setLanguage(QString::fromLatin1(c.language));
        QString shown;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            dialog->setDirectory(dir_.path());
            const auto [view, index] = rowOf(dialog, QStringLiteral("lesson.kestro"));  // the folder is read
            if (c.typed) {
                auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                field->clear();
                QTest::keyClicks(field, QString::fromUtf8(c.typed));
            } else if (view) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            }
            shown = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->text().remove(u'&');
            dialog->reject();
        });
        panels_.chooseSaveLocation(nullptr, path(QStringLiteral("Untitled")), QStringLiteral("kestro"));
        platform::Bundle::main().setLanguage({});
        EXPECT_EQ(shown.toStdString(), c.button);
    }
}
