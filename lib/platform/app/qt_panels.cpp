#include "qt_panels.hpp"

#include "platform/foundation/bundle.hpp"
#include "platform/foundation/file_path.hpp"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <sys/stat.h>

namespace platform {

namespace {

QString localized(const char *key)
{
    return Bundle::main().localizedString(QString::fromUtf8(key));
}

QString &packageExtension()
{
    static QString extension;
    return extension;
}

// By the bytes of its name, which QFileInfo would not find when they are not UTF-8.
bool isFolder(const QString &path)
{
    struct stat info {};
    return ::stat(encodeFileName(pathFromDialog(path)).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isPackage(const QString &path)
{
    const QString &extension = packageExtension();
    return !extension.isEmpty() && path.endsWith(QLatin1Char('.') + extension) && isFolder(path);
}

// A file dialog in which a package folder counts as a file: Open with one selected takes it
// instead of stepping into it.
class OpenDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), isPackage)) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

QString applicationName()
{
    return QCoreApplication::applicationName();
}

// The Save dialog's filter names the kind of file written: an export's format, or else the
// program's own documents.
QString saveFilter(const QString &extension)
{
    if (extension == QLatin1String("rtf"))
        return localized("RTF documents (*.rtf)");
    if (extension == QLatin1String("docx"))
        return localized("Word documents (*.docx)");
    return localized("%1 documents (*.%2)").arg(applicationName(), extension);
}

// A file dialog that saves onto an existing package folder after asking, where Qt's own would
// step into the folder (the name suggested for Save As is the document's own package).
class SaveDialog : public QFileDialog {
public:
    SaveDialog(QWidget *parent, const QString &caption, const QString &extension)
        : QFileDialog(parent, caption), extension_(extension)
    {
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const QString path = chosen.isEmpty() ? QString() : chosen.first();
        if (!path.endsWith(QLatin1Char('.') + extension_) || !isFolder(path)) {
            QFileDialog::accept();
            return;
        }
        QMessageBox box(this);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(applicationName());
        box.setText(localized("“%1” already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()));
        QPushButton *replace = box.addButton(localized("Replace"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == replace)
            QDialog::accept();
    }

private:
    QString extension_;
};

}  // namespace

void QtPanels::setPackageExtension(const QString &extension)
{
    packageExtension() = extension;
}

QStringList QtPanels::chooseDocumentsToOpen(QWidget *parent)
{
    OpenDialog dialog(parent, localized("Open"));
    // Our own dialog, so that a package folder can be accepted as it is.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    if (!packageExtension().isEmpty())
        filters << localized("%1 documents (*.%2)").arg(applicationName(), packageExtension());
    filters << localized("All files (*)");
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList paths = dialog.selectedFiles();
    for (QString &path : paths)
        path = pathFromDialog(path);
    return paths;
}

QString QtPanels::chooseSaveLocation(QWidget *parent, const QString &suggestedName, const QString &extension)
{
    SaveDialog dialog(parent, localized("Save"), extension);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilter(saveFilter(extension));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = pathFromDialog(dialog.selectedFiles().first());
    if (!path.endsWith(QLatin1Char('.') + extension))
        path += QLatin1Char('.') + extension;
    return path;
}

Panels::SaveChoice QtPanels::askToSaveChanges(QWidget *parent, const QString &documentName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(applicationName());
    box.setText(localized("Do you want to save the changes you made in the document “%1”?").arg(documentName));
    box.setInformativeText(localized("Your changes will be lost if you don’t save them."));
    QPushButton *save = box.addButton(localized("Save…"), QMessageBox::AcceptRole);
    QPushButton *dontSave = box.addButton(localized("Don’t Save"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == dontSave)
        return SaveChoice::DontSave;
    return SaveChoice::Cancel;
}

bool QtPanels::confirmRevert(QWidget *parent, const QString &documentName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(applicationName());
    box.setText(localized("Do you want to revert to the most recently saved version of the document “%1”?").arg(documentName));
    box.setInformativeText(localized("Your current changes will be lost."));
    QPushButton *revert = box.addButton(localized("Revert"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == revert;
}

void QtPanels::showError(QWidget *parent, const QString &what, const QString &details)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(applicationName());
    box.setText(what);
    box.setInformativeText(details);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void QtPanels::showAbout(QWidget *parent)
{
    const QString name = applicationName();
    QMessageBox::about(parent, localized("About %1").arg(name),
                       name + QLatin1Char('\n') + localized("Version %1").arg(QCoreApplication::applicationVersion()));
}

}  // namespace platform
