#include "qt_panels.hpp"

#include "platform/app/application.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/file_path.hpp"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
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

QString &aboutCreditsKey()
{
    static QString key;
    return key;
}

// Through the name's own bytes: QFileInfo loses a byte that is no UTF-8 (a document's path that
// Save As suggests may hold one, and Qt's dialog shows one as U+FFFD) and would not find the folder.
bool isFolder(const QString &path)
{
    struct stat info {};
    return ::stat(encodeFileName(pathFromDialog(path)).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isPackage(const QString &path)
{
    const QString &extension = packageExtension();
    return !extension.isEmpty() && path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive) && isFolder(path);
}

QString applicationName()
{
    return QCoreApplication::applicationName();
}

// Package folders look like documents in the file list: a document's icon and type.
class PackageIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override
    {
        return isPackage(info.filePath()) ? QFileIconProvider::icon(QAbstractFileIconProvider::File)
                                          : QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo &info) const override
    {
        return isPackage(info.filePath()) ? localized("%1 document").arg(applicationName())
                                          : QFileIconProvider::type(info);
    }
};

// A file dialog in which a package folder is a document, not a folder to step into: a double
// click on it, or Return on it, chooses it as a double click chooses a file.
class PackageFileDialog : public QFileDialog {
public:
    PackageFileDialog(QWidget *parent, const QString &caption) : QFileDialog(parent, caption)
    {
        // Our own dialog: the platform's would step into the package.
        setOption(QFileDialog::DontUseNativeDialog);
        setIconProvider(&icons_);
        for (auto *view : findChildren<QAbstractItemView *>()) {
            if (view->objectName() != QLatin1String("listView") && view->objectName() != QLatin1String("treeView"))
                continue;
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *view = qobject_cast<QAbstractItemView *>(watched->parent());
            view && event->type() == QEvent::MouseButtonDblClick) {
            return choosePackage(view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(watched); view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return choosePackage(view->currentIndex());
        }
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // Accepts the dialog with the package at the index; false (the view goes on) for anything else.
    bool choosePackage(const QModelIndex &index)
    {
        if (!index.isValid() || !isPackage(index.data(QFileSystemModel::FilePathRole).toString()))
            return false;
        accept();
        return true;
    }

    PackageIconProvider icons_;
};

// Open with package folders selected takes them instead of stepping into them.
class OpenDialog : public PackageFileDialog {
public:
    using PackageFileDialog::PackageFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), isPackage)) {
            QDialog::accept();  // NOLINT(bugprone-parent-virtual-call): QFileDialog would enter the package
            return;
        }
        QFileDialog::accept();
    }
};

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

// Whether anything is there under the name, a dangling symbolic link too.
bool exists(const QString &path)
{
    struct stat info {};
    return ::lstat(encodeFileName(path).constData(), &info) == 0;
}

// A file dialog that asks before replacing what is there under the name that will be written: the
// name given with the format's extension added where it lacks it. Qt's own question comes before
// the extension is added and would ask about another name, or not at all ("notes.txt" where
// "notes.txt.rtf" exists). A package folder is replaced after asking too, where Qt's dialog would
// step into it (the name suggested for Save As is the document's own package).
class SaveDialog : public PackageFileDialog {
public:
    SaveDialog(QWidget *parent, const QString &caption, const QString &extension)
        : PackageFileDialog(parent, caption), extension_(extension)
    {
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    // The path chosen, with its extension; empty until the dialog is accepted.
    QString target() const { return target_; }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const QString given = chosen.isEmpty() ? QString() : pathFromDialog(chosen.first());
        // An ordinary folder is stepped into, as Qt's dialog does.
        if (given.isEmpty() || (isFolder(given) && !isPackage(given))) {
            QFileDialog::accept();
            return;
        }
        const QString target = Panels::withExtension(given, extension_);
        if (isFolder(target) && !isPackage(target)) {
            setDirectory(target);
            return;
        }
        if (exists(target) && !replaceConfirmed(target))
            return;
        target_ = target;
        QDialog::accept();  // NOLINT(bugprone-parent-virtual-call): QFileDialog would enter the package
    }

private:
    bool replaceConfirmed(const QString &path)
    {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(applicationName());
        box.setText(localized("“%1” already exists. Do you want to replace it?")
                        .arg(displayFileName(QFileInfo(path).fileName())));
        QPushButton *replace = box.addButton(localized("Replace"), QMessageBox::DestructiveRole);
        QPushButton *cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == replace;
    }

    QString extension_;
    QString target_;
};

}  // namespace

void QtPanels::setPackageExtension(const QString &extension)
{
    packageExtension() = extension;
}

void QtPanels::setAboutCredits(const QString &key)
{
    aboutCreditsKey() = key;
}

QStringList QtPanels::chooseDocumentsToOpen(QWidget *parent)
{
    OpenDialog dialog(parent, localized("Open"));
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
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilter(saveFilter(extension));
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.target();
}

Panels::SaveChoice QtPanels::askToSaveChanges(QWidget *parent, const QString &documentName)
{
    return askToSaveChangesAlsoLosing(parent, documentName, QString());
}

Panels::SaveChoice QtPanels::askToSaveChangesAlsoLosing(QWidget *parent, const QString &documentName,
                                                        const QString &alsoLost)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(applicationName());
    box.setText(localized("Do you want to save the changes you made in the document “%1”?").arg(documentName));
    const QString lost = localized("Your changes will be lost if you don’t save them.");
    box.setInformativeText(alsoLost.isEmpty() ? lost : lost + QStringLiteral("\n\n") + alsoLost);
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
    box.setText(
        localized("Do you want to revert to the most recently saved version of the document “%1”?").arg(documentName));
    box.setInformativeText(localized("Your current changes will be lost."));
    QPushButton *revert = box.addButton(localized("Revert"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == revert;
}

bool QtPanels::confirmSaveOverChangedFile(QWidget *parent, const QString &documentName)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(applicationName());
    box.setText(localized("The file has been changed by another program. Save anyway?"));
    box.setInformativeText(
        localized("Saving the document “%1” replaces what the other program wrote.").arg(documentName));
    QPushButton *save = box.addButton(localized("Save Anyway"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(localized("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == save;
}

bool QtPanels::askToReloadChangedFile(QWidget *parent, const QString &documentName, bool edited)
{
    QMessageBox box(parent);
    box.setIcon(edited ? QMessageBox::Warning : QMessageBox::Question);
    box.setWindowTitle(applicationName());
    box.setText(localized("Another program has changed the document “%1” on disk.").arg(documentName));
    box.setInformativeText(
        edited
            ? localized("Reload it to see that version? The changes you made here since you last saved will be lost.")
            : localized("Reload it to see that version?"));
    QPushButton *reload =
        box.addButton(localized("Reload"), edited ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton *keep = box.addButton(localized("Keep This Version"), QMessageBox::RejectRole);
    box.setDefaultButton(edited ? keep : reload);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == reload;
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

void QtPanels::showNotice(QWidget *parent, const QString &what, const QString &details)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(applicationName());
    box.setText(what);
    box.setInformativeText(details);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void QtPanels::showAbout(QWidget *parent)
{
    const QString name = applicationName();
    QMessageBox box(parent);
    box.setWindowTitle(localized("About %1").arg(name));
    box.setText(name + QLatin1Char('\n') + localized("Version %1").arg(QCoreApplication::applicationVersion()));
    if (!aboutCreditsKey().isEmpty())
        box.setInformativeText(Bundle::main().localizedString(aboutCreditsKey()));
    box.setStandardButtons(QMessageBox::Ok);
    QIcon icon = Application::bundleIcon();
    if (icon.isNull())
        icon = box.windowIcon();
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(QSize(ABOUT_ICON_SIZE, ABOUT_ICON_SIZE)));
    // Qt sizes a message box to its text and leaves little room for the title, which a title bar
    // shows beside its buttons: a row of the box's width keeps the title whole.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(box.informativeText().isEmpty() ? ABOUT_WIDTH : ABOUT_CREDITS_WIDTH, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

}  // namespace platform
