#pragma once
// A document window without widgets, for tests of what reaches which window: it counts the
// preview rebuilds it is asked for.

#include "document/lx_kestro_document.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "platform/foundation/document_window_controller.hpp"

#include <QObject>

class StandInWindow : public platform::DocumentWindowController, public LXWindowControllerInterface {
public:
    explicit StandInWindow(LXViewMode mode = LXViewMode::Preview) : mode(mode) {}

    void setDocument(platform::Document *document) override { document_ = dynamic_cast<LXKestroDocument *>(document); }
    void showWindow() override {}
    void close() override {}

    LXDocumentInterface *document() const override { return document_; }
    LXViewMode current_view_mode() override { return mode; }
    void regenerate_preview() override { ++previews; }

    LXViewMode mode;
    int previews = 0;

private:
    LXKestroDocument *document_ = nullptr;
};
