#pragma once
// A document window without widgets, for tests of what reaches which window: its views are the
// QObject children of `views`, and it counts the preview rebuilds it is asked for.

#include "document/lx_kestro_document.hpp"
#include "platform/foundation/document_window_controller.hpp"

#include <QObject>

class StandInWindow : public platform::DocumentWindowController, public LXWindowControllerInterface {
public:
    explicit StandInWindow(int mode = PREVIEW_VIEW_TAG) : mode(mode) {}

    void setDocument(platform::Document *document) override { document_ = dynamic_cast<LXKestroDocument *>(document); }
    void showWindow() override {}
    void close() override {}

    LXDocumentInterface *document() const override { return document_; }
    int current_view_mode() override { return mode; }
    void show_preview() override { ++previews; }
    bool contains_view(const QObject *view) const override
    {
        for (const QObject *object = view; object; object = object->parent()) {
            if (object == &views)
                return true;
        }
        return false;
    }

    QObject views;
    int mode;
    int previews = 0;

private:
    LXKestroDocument *document_ = nullptr;
};
