#pragma once
// What the document-window tests share: an application delegate that records the current window
// controller and counts documents as told, an Edit menu made like the program's, and a document
// whose window is made as the shell makes it (created, added, made current, shown).

#include "document/lx_kestro_document.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/app/menu_description.hpp"
#include "text_processor/lx_text_processor.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <memory>

namespace window_test {

class FakeDelegate : public LXAppDelegateInterface {
public:
    LXWindowControllerInterface *current_window_controller() const override { return current; }
    void set_current_window_controller(LXWindowControllerInterface *controller) override { current = controller; }
    int number_of_open_documents() const override { return open_documents; }

    LXWindowControllerInterface *current = nullptr;
    int open_documents = 1;
};

// Installs the delegate for the scope and puts back the one before.
class DelegateScope {
public:
    DelegateScope() : previous_(LXAppDelegateInterface::shared()) { LXAppDelegateInterface::set_shared(&delegate); }
    ~DelegateScope() { LXAppDelegateInterface::set_shared(previous_); }
    FakeDelegate delegate;

private:
    LXAppDelegateInterface *previous_;
};

// The Edit menu as the program builds it (the items the window controller and the undo history
// reach), under a main menu set for the scope.
inline std::shared_ptr<platform::MenuDescription> edit_main_menu()
{
    auto bar = std::make_shared<platform::MenuDescription>();
    auto edit = std::make_shared<platform::MenuDescription>(loc_str("Edit"));
    edit->addItem(loc_str("Undo"), QStringLiteral("undo:"), QStringLiteral("z"));
    edit->addItem(loc_str("Redo"), QStringLiteral("redo:"), QStringLiteral("Z"));
    edit->addSeparator();
    edit->addItem(loc_str("Turn selection into gap"), QStringLiteral("add_gap"), QStringLiteral("g"));
    edit->addItem(loc_str("Remove all gaps"), QStringLiteral("remove_all_gaps"), QStringLiteral("g")).modifiers =
        platform::CommandKey | platform::OptionKey;
    edit->addItem(loc_str("Show Source"), QStringLiteral("show_source_from_menu"), QString());
    edit->addItem(loc_str("Show Preview"), QStringLiteral("show_preview_from_menu"), QStringLiteral("r"));
    bar->addSubmenu(edit);
    return bar;
}

class MainMenuScope {
public:
    explicit MainMenuScope(std::shared_ptr<platform::MenuDescription> menu = edit_main_menu())
        : previous_(platform::mainMenu())
    {
        platform::setMainMenu(std::move(menu));
    }
    ~MainMenuScope() { platform::setMainMenu(previous_); }

private:
    std::shared_ptr<platform::MenuDescription> previous_;
};

// What the application's document commands add to each document: Undo and Redo of its history.
class HistoryResponder : public QObject, public platform::ActionResponder {
public:
    explicit HistoryResponder(platform::Document *document) : QObject(document), document_(document) {}
    bool answersAction(const QString &selector) const override
    {
        return selector == QLatin1String("undo:") || selector == QLatin1String("redo:");
    }
    bool performAction(const QString &selector, QObject *) override
    {
        if (selector == QLatin1String("undo:"))
            document_->undoManager()->undo();
        else if (selector == QLatin1String("redo:"))
            document_->undoManager()->redo();
        else
            return false;
        return true;
    }

private:
    platform::Document *document_;
};

// A document with its window, made as the shell makes it. The document owns the controller.
inline QAction *edit_item(const LXKestroWindowController &controller, const char *title)
{
    return platform::MenuBar::itemInMenu(controller.edit_menu(), loc_str(QString::fromLatin1(title)));
}

struct WindowedDocument {
    explicit WindowedDocument(const QString &text, FakeDelegate *delegate = nullptr)
        : document(std::make_unique<LXKestroDocument>())
    {
        document->setString(text);
        document->setUntitledName(QStringLiteral("Untitled"));
        platform::installActionExtension(document.get(), new HistoryResponder(document.get()));
        auto made = LXKestroWindowController::create_window_controller();
        controller = made.get();
        document->addWindowController(std::move(made));
        if (delegate)
            delegate->set_current_window_controller(controller);
        controller->showWindow();
    }
    ~WindowedDocument()
    {
        document->close();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The Edit menu's item with that English title, as a person finds it in the menu.
    QAction *item(const char *title) const { return edit_item(*controller, title); }

    std::unique_ptr<LXKestroDocument> document;
    LXKestroWindowController *controller = nullptr;
};

// The preview's text of an exercise's sections: empty ones left out, a blank line behind every other one
// but the one at the last position of the list.
inline QString preview_text_of(const LXTextProcessor::Exercise &sections)
{
    QString text;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (sections[i].text.isEmpty())
            continue;
        text += sections[i].text;
        if (i + 1 < sections.size())
            text += QStringLiteral("\n\n");
    }
    return text;
}

}  // namespace window_test
