#pragma once
// The real dialogs of the document commands: file dialogs for Open and Save, message boxes for the
// prompts, the failures and the About panel. Every text the user reads goes through the bundle's
// string tables.
//
// Both file dialogs show a package folder as a document (a document's icon and type) and choose
// it as a file is chosen: selecting it and pressing Open or Save, a double click or Return on it
// do not step into it. The Open dialog also takes the index file inside a package; the document
// controller maps it to its package. The Save dialog appends the format's extension to a name that
// lacks it (Panels::withExtension) and asks before replacing a file or package under the name that
// will be written.
//
// The About box shows the application's icon (Application::bundleIcon), its name, version and
// credits.

#include "platform/app/document_interaction.hpp"

namespace platform {

class QtPanels : public Panels {
public:
    // The About box's least width: its title fits a title bar beside the bar's buttons.
    static constexpr int ABOUT_WIDTH = 300;
    // With credits: wide enough for their lines to stay readable.
    static constexpr int ABOUT_CREDITS_WIDTH = 440;
    static constexpr int ABOUT_ICON_SIZE = 64;

    // The package extension (without the dot) the Open dialog accepts as a document folder.
    static void setPackageExtension(const QString &extension);
    // The About box's credits below the version: the key of their text in the string tables,
    // translated each time the box shows; none for an empty key.
    static void setAboutCredits(const QString &key);

    QStringList chooseDocumentsToOpen(QWidget *parent) override;
    QString chooseSaveLocation(QWidget *parent, const QString &suggestedName, const QString &extension) override;
    SaveChoice askToSaveChanges(QWidget *parent, const QString &documentName) override;
    SaveChoice askToSaveChangesAlsoLosing(QWidget *parent, const QString &documentName,
                                          const QString &alsoLost) override;
    bool confirmRevert(QWidget *parent, const QString &documentName) override;
    bool confirmSaveOverChangedFile(QWidget *parent, const QString &documentName) override;
    bool askToReloadChangedFile(QWidget *parent, const QString &documentName, bool edited) override;
    void showError(QWidget *parent, const QString &what, const QString &details) override;
    void showNotice(QWidget *parent, const QString &what, const QString &details) override;
    void showAbout(QWidget *parent) override;
};

}  // namespace platform
