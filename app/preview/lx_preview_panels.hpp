#pragma once
// The questions about changes made in the preview. The document does not keep them (saving stores
// the text and the settings, not what was typed or formatted in the preview), so the teacher is
// asked before they are lost with the window, and before the Word export, which is made from the
// exercise, writes a file without them. Replaceable by tests.

#include <QString>

class QWidget;

class LXPreviewPanels {
public:
    virtual ~LXPreviewPanels() = default;
    // Closing the window of the document `document_name` loses the changes made in its preview:
    // true to close it all the same.
    virtual bool confirm_close_losing_changes(QWidget *parent, const QString &document_name) = 0;
    // The Word file will not hold the changes made in the preview: true to write it all the same.
    virtual bool confirm_export_without_changes(QWidget *parent) = 0;

    // The panels in force: the real dialogs unless a test installed others.
    static LXPreviewPanels &current();
    // Installs panels (not owned), or the real dialogs again for null; returns the former ones.
    static LXPreviewPanels *install(LXPreviewPanels *panels);
};
