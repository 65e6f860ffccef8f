#pragma once
// The dialogs of printing: the print dialog and Page Setup…, replaceable by tests (the save dialog
// of the exports is platform::Panels::chooseSaveLocation).

#include <QPageLayout>

class QPrinter;
class QWidget;

class LXPrintPanels {
public:
    virtual ~LXPrintPanels() = default;
    // The print dialog for `printer`, which it may change (printer, copies, range, file). True: print.
    virtual bool run_print_dialog(QWidget *parent, QPrinter &printer) = 0;
    // Page Setup… starting from `layout`; true with `layout` changed when the user confirmed it.
    virtual bool run_page_setup(QWidget *parent, QPageLayout &layout) = 0;

    // The panels in force: the real dialogs unless a test installed others.
    static LXPrintPanels &current();
    // Installs panels (not owned), or the real dialogs again for null; returns the former ones.
    static LXPrintPanels *install(LXPrintPanels *panels);
};
