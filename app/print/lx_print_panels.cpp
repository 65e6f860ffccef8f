/*
 * Keeps one replaceable pointer to the printing dialogs: callers reach them through current(),
 * which falls back to the Qt dialogs while nothing is installed.
 */
#include "print/lx_print_panels.hpp"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtPrintPanels : public LXPrintPanels {
public:
    bool run_print_dialog(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool run_page_setup(QWidget *parent, QPageLayout &layout) override
    {
        // QPageSetupDialog edits a printer, so a temporary one carries the layout in and the
        // accepted layout out; after a cancel `layout` is untouched.
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(layout);
        QPageSetupDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        layout = printer.pageLayout();
        return true;
    }
};

QtPrintPanels &realPanels()
{
    static QtPrintPanels panels;
    return panels;
}

// Returns the pointer by reference so that install() can assign through it.
LXPrintPanels *&installed()
{
    static LXPrintPanels *panels = nullptr;
    return panels;
}

}  // namespace

LXPrintPanels &LXPrintPanels::current()
{
    return installed() ? *installed() : realPanels();
}

LXPrintPanels *LXPrintPanels::install(LXPrintPanels *panels)
{
    LXPrintPanels *former = installed();
    installed() = panels;
    return former;
}
