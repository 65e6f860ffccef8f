#pragma once
// Stand-ins for a document window controller and the application delegate, beside the headless
// document, for the views' access to their window.

#include "../base/fake_document.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "modules/lx_kestro_connectors_module.hpp"

#include <QObject>

// A window that counts the preview regenerations it is asked for.
class FakeWindowController : public LXWindowControllerInterface {
public:
    explicit FakeWindowController(FakeDocument *document) : doc(document) {}

    LXDocumentInterface *document() const override { return doc; }
    LXViewMode current_view_mode() override { return view_mode; }
    void regenerate_preview() override { ++previews; }

    FakeDocument *doc;
    LXViewMode view_mode = LXViewMode::Source;
    int previews = 0;
};

// Installs itself as the application's delegate for its lifetime.
class FakeAppDelegate : public LXAppDelegateInterface {
public:
    FakeAppDelegate() { set_shared(this); }
    ~FakeAppDelegate() override { set_shared(nullptr); }
    LXWindowControllerInterface *current_window_controller() const override { return current; }

    LXWindowControllerInterface *current = nullptr;
};

// Any object that belongs to a document, or to no one.
class OwnedObject : public LXKestroConnectorsModule {
public:
    OwnedObject() = default;
    explicit OwnedObject(LXDocumentInterface *document) { set_owner(document); }
    explicit OwnedObject(LXWindowControllerInterface *window) { set_owner(window); }
};
