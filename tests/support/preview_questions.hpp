#pragma once
// The questions about changes made in the preview, answered as a test sets them, each one asked
// recorded ("close:<document>", "export"), installed for the scope.

#include "preview/lx_preview_panels.hpp"

#include <QStringList>

class RecordingPreviewPanels : public LXPreviewPanels {
public:
    RecordingPreviewPanels() : previous_(LXPreviewPanels::install(this)) {}
    ~RecordingPreviewPanels() override { LXPreviewPanels::install(previous_); }
    RecordingPreviewPanels(const RecordingPreviewPanels &) = delete;
    RecordingPreviewPanels &operator=(const RecordingPreviewPanels &) = delete;

    bool confirm_close_losing_changes(QWidget *, const QString &document_name) override
    {
        asked << QStringLiteral("close:") + document_name;
        return close_anyway;
    }
    bool confirm_export_without_changes(QWidget *) override
    {
        asked << QStringLiteral("export");
        return export_anyway;
    }

    bool close_anyway = false;
    bool export_anyway = false;
    QStringList asked;

private:
    LXPreviewPanels *previous_;
};
