#pragma once
// What the application shell lends the documents to make their windows: how to make a window
// controller, and how to record a controller as the current one. The shell owns one set of hooks
// and installs it while it runs; headless (tests, tools, benchmarks) none is installed and a
// document makes no window.
//
// The order in which a window is made matters: the new controller is added to its document and
// made current before its window first shows, because on that first showing it finds its
// document, the settings and the text through the current window controller.

#include <functional>
#include <memory>

namespace platform {
class Document;
class DocumentWindowController;
}  // namespace platform

class LXDocumentWindowHooks {
public:
    using CreateWindowController = std::function<std::unique_ptr<platform::DocumentWindowController>()>;
    using MakeCurrent = std::function<void(platform::DocumentWindowController *)>;

    CreateWindowController create_window_controller;
    MakeCurrent make_current;  // may be empty

    // The hooks in force; null when none are installed.
    static LXDocumentWindowHooks *installed();
    // Installs `hooks` (kept by the caller, which must outlive the installation), or none.
    static void install(LXDocumentWindowHooks *hooks);

    // Makes a window controller for `document` (created, added, made current, shown, in this
    // order) and returns it; null when no controller can be created.
    platform::DocumentWindowController *make_window_controller(platform::Document &document) const;

    // Installs hooks for a scope and puts back the ones before at its end.
    class Installation {
    public:
        explicit Installation(LXDocumentWindowHooks &hooks) : previous_(installed()) { install(&hooks); }
        ~Installation() { install(previous_); }
        Installation(const Installation &) = delete;
        Installation &operator=(const Installation &) = delete;

    private:
        LXDocumentWindowHooks *previous_;
    };
};
