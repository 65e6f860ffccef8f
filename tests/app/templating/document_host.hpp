/*
 * Lets a test open and close real documents with nobody at the screen. Constructing a host points
 * process-wide state at its own members: the shared delegate and the installed panels, which the
 * destructor undoes. In between, the hooks make each window controller and hand it to the delegate
 * as the current one. A test queues its Save answers in save_locations first, then reads asked,
 * errors and only_document() to see what happened.
 */
#pragma once
// What an opened template needs around it in a test: the application delegate, the hooks that
// give a document its window, the document controller with its user side, and scripted dialogs
// that record what they were asked.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/foundation/document_controller.hpp"
#include "shell/app_delegate.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <deque>

namespace template_test {

class ScriptedPanels : public platform::Panels {
public:
    // Each Save panel takes one path from the front, so with two paths queued the third panel
    // counts as cancelled.
    std::deque<QString> save_locations;  // empty: the Save panel is cancelled
    QStringList asked;                   // "save:<suggested name>"
    QStringList errors;                  // "<what> | <details>"

    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &suggested, const QString &) override
    {
        // Logged before the queue is looked at, so a cancelled panel leaves its entry too.
        asked << QStringLiteral("save:") + suggested;
        if (save_locations.empty())
            return {};
        QString path = save_locations.front();
        save_locations.pop_front();
        return path;
    }
    // This answer and the one to confirmRevert are fixed and not recorded; a test cannot tell from
    // asked that they were requested.
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::DontSave; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        errors << what + QStringLiteral(" | ") + details;
    }
    void showAbout(QWidget *) override {}
};

class DocumentHost {
public:
    DocumentHost()
    {
        LXAppDelegateInterface::set_shared(&delegate);
        hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
            return LXKestroWindowController::create_window_controller();
        };
        hooks.make_current = [this](platform::DocumentWindowController *made) {
            // The cast gives null for a controller that is not an LXWindowControllerInterface, and
            // the delegate is then handed null.
            delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(made));
        };
        controller.setPackageIndexName(QStringLiteral("index.plist"));
        former_panels = platform::Panels::install(&panels);
    }
    ~DocumentHost()
    {
        for (platform::Document *document : controller.documents())
            document->close();
        // Deferred deletions otherwise wait for an event loop. Sending them here destroys what is
        // pending while the delegate, hooks and panels still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Panels::install(former_panels);
        LXAppDelegateInterface::set_shared(nullptr);
    }
    // A copy would leave the shared pointers and the captured this referring to the first host.
    DocumentHost(const DocumentHost &) = delete;
    DocumentHost &operator=(const DocumentHost &) = delete;

    // Null when no document is open and also when several are, so a test that gets a document
    // knows it is the single one.
    LXKestroDocument *only_document() const
    {
        const std::vector<platform::Document *> documents = controller.documents();
        return documents.size() == 1 ? dynamic_cast<LXKestroDocument *>(documents.front()) : nullptr;
    }

    // The order of these members matters: installation is built from hooks and interaction from
    // controller, and destruction runs backwards, so each goes before what it was built from.
    AppDelegate delegate;
    LXDocumentWindowHooks hooks;
    LXDocumentWindowHooks::Installation installation{hooks};
    platform::DocumentController controller{QStringLiteral("Kestro text"),
                                            [] { return std::make_unique<LXKestroDocument>(); }};
    platform::DocumentInteraction interaction{controller, QStringLiteral("kestro")};
    ScriptedPanels panels;
    platform::Panels *former_panels = nullptr;
};

}  // namespace template_test
