/*
 * Asks the two questions about preview changes in message boxes, behind an interface whose
 * implementation can be swapped. Callers go through current(), which picks the installed panels or
 * else the built-in dialogs. Both dialogs share one helper, so they behave alike: only a click on
 * the button that goes on yields true.
 */
#include "preview/lx_preview_panels.hpp"

#include "mosansview/module/lx_localization_module.hpp"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A warning with a button that goes on and Cancel, which is the default: true when the user went on.
bool ask(QWidget *parent, const QString &what, const QString &details, const QString &go_on)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(what);
    box.setInformativeText(details);
    QPushButton *proceed = box.addButton(go_on, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(loc_str(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    // Escape or closing the box counts as Cancel, so dismissing the question loses nothing.
    box.setEscapeButton(cancel);
    box.exec();
    // The clicked button is compared, since the result of exec() is not a plain yes or no with
    // custom buttons.
    return box.clickedButton() == proceed;
}

class QtPreviewPanels : public LXPreviewPanels {
public:
    bool confirm_close_losing_changes(QWidget *parent, const QString &document_name) override
    {
        return ask(parent,
                   loc_str(QStringLiteral("The changes made in the preview of “%@” will be lost."), document_name),
                   loc_str(QStringLiteral("Saving keeps the text and the settings, not what was typed or formatted in "
                                          "the preview. To keep those changes, print the exercise or export it as RTF "
                                          "before closing.")),
                   loc_str(QStringLiteral("Close Anyway")));
    }

    bool confirm_export_without_changes(QWidget *parent) override
    {
        return ask(parent, loc_str(QStringLiteral("The changes made in the preview will not be in the Word file.")),
                   loc_str(QStringLiteral("The Word file holds the exercise as it is made from the text and the "
                                          "settings. Printing and the RTF export take the preview as it stands.")),
                   loc_str(QStringLiteral("Export Anyway")));
    }
};

// Returns a reference to the pointer, so that install() can assign through it; null stands for the
// real dialogs.
LXPreviewPanels *&installed()
{
    static LXPreviewPanels *panels = nullptr;
    return panels;
}

}  // namespace

LXPreviewPanels &LXPreviewPanels::current()
{
    static QtPreviewPanels real;
    return installed() ? *installed() : real;
}

LXPreviewPanels *LXPreviewPanels::install(LXPreviewPanels *panels)
{
    // The former pointer is null when the real dialogs were in force, so passing it back to
    // install() restores either state. Installed panels must outlive their time here, since only
    // the pointer is kept.
    LXPreviewPanels *former = installed();
    installed() = panels;
    return former;
}
