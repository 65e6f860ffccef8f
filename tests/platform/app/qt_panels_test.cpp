// The real Open and Save dialogs, driven offscreen: a package folder that exists is a document to
// open, or a target to replace (after asking), not a folder to step into; a name without the
// extension gets it; a name whose bytes are not UTF-8 comes back with its bytes.

#include "platform/app/qt_panels.hpp"
#include "platform/foundation/file_path.hpp"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <ftw.h>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// Runs `step` on the modal dialog of type T as soon as it shows.
template <class T>
void whenShown(std::function<void(T *)> step)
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

class SaveDialogTest : public ::testing::Test {
protected:
    SaveDialogTest()
    {
        QDir(dir_.path()).mkdir(QStringLiteral("lesson.kestro"));
        // A dialog left open by a failing step is closed, so the test fails instead of hanging.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            while (QWidget *modal = QApplication::activeModalWidget())
                static_cast<QDialog *>(modal)->reject();
        });
        watchdog_.start(5000);
    }
    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    QTemporaryDir dir_;
    QTimer watchdog_;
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
