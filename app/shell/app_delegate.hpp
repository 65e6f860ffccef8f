#pragma once
// The application delegate: the one object that lives for the whole run. It builds the menu
// description at launch, keeps the document controller, holds the record of the current window
// controller, and answers the application-wide commands: the template chooser, the inspector
// shortcuts of the View menu, the manual and the contact page, and the Debug commands.
//
// The record of the current window controller is held weakly and is cleared when the recorded
// controller's document closes (or the controller goes), so a command given after the last window
// of a document closed never reaches that document: every reader does nothing while there is no
// current controller, and the items that need one are shown disabled.
//
// The delegate is the last object of every responder chain: its commands are public slots named
// after their selectors (a selector with ":" takes the sending object).

#include "base/lx_document_interface.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/app/application.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/document_controller.hpp"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class LXHelpWindow;
class LXKestroWindowController;
class LXTemplateChooser;
class QWidget;

namespace platform {
class Bundle;
class DocumentController;
struct MenuDescription;
}  // namespace platform

class AppDelegate : public QObject,
                    public platform::ApplicationDelegate,
                    public platform::ActionValidator,
                    public LXAppDelegateInterface,
                    public LXLocalizationModule {
    Q_OBJECT
public:
    // Opens an address in the user's browser; tests put in one that only records.
    using UrlOpener = std::function<bool(const QUrl &url)>;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // Launch.
    void applicationWillFinishLaunching() override;
    void applicationDidFinishLaunching() override;

    // The document controller kept at launch; null before.
    platform::DocumentController *document_controller() const;
    void set_document_controller(platform::DocumentController *controller);

    // The registry (LXAppDelegateInterface).
    LXWindowControllerInterface *current_window_controller() const override;
    void set_current_window_controller(LXWindowControllerInterface *controller) override;
    LXWindowControllerInterface *window_controller() const { return current_window_controller(); }
    int number_of_open_documents() const override;

    void set_url_opener(UrlOpener opener);
    // The manual shipped in the bundle, in the language in force (empty without one).
    static QUrl help_url();
    // The contact page (Info.ini: LXContactURL); empty, and Contact support disabled, while none
    // is set or the address is a placeholder of the reserved example domains.
    static QUrl contact_url();
    static QUrl contact_url(const platform::Bundle &bundle);
    // The help window, made on the first call and kept.
    LXHelpWindow *help_window();
    bool has_help_window() const { return help_window_ != nullptr; }

    // The template chooser, made on the first call and kept.
    LXTemplateChooser *template_window();
    bool has_template_window() const { return template_chooser_ != nullptr; }

    // The whole text of a UTF-8 file; no text when it cannot be read, which is told in one line.
    static std::optional<QString> read_to_s(const QString &path);

    // The menu builder. buildMenu makes the description from the main bundle, installs it as the
    // main menu and adds the Export entry; menu_description builds the same from another bundle.
    void buildMenu();
    static std::shared_ptr<platform::MenuDescription> menu_description(const platform::Bundle &bundle);
    // Puts the File menu's Export entry after "Revert to Saved".
    static void add_export_menu(platform::MenuDescription &main_menu);
    std::shared_ptr<platform::MenuDescription> main_menu() const { return main_menu_; }

    // Inspector shortcuts: shows the inspector in the pane of the mode, on the current window.
    void show_inspector_pane(const QString &inspector, const QString &pane = QStringLiteral("preview_inspector_pane"),
                             LXViewMode view_mode = LXViewMode::Preview);

    // The Debug commands' texts, read from ./resources relative to the working directory.
    std::optional<QString> debug_text(const QString &language = QStringLiteral("en")) const;
    std::optional<QString> debug_paragraphs_text() const;
    static QString numbered_debug_text();
    static QString mc_debug_text();

    // ActionValidator: the commands that act on the current window need one; Contact support
    // needs an address.
    bool validateAction(const QString &selector) const override;

public slots:
    bool open_help_url(QObject *sender);
    bool open_contact_url(QObject *sender);
    void open_template_window();

    void show_nth_test();
    void show_tagger();
    void show_ctest();
    void show_gap_setup();
    void show_hint_setup();
    void show_task_setup();

    void add_debug_text();
    void add_debug_text_de();
    void add_debug_text_en();
    void add_docu_text();
    void add_numbered_debug_text();
    void add_paragraphs_debug_text();
    void add_mc_debug_text();
    void debugLogCaretPosition();
    void debug_src_text_view();

private:
    // The current controller as the window's own class; null without one.
    LXKestroWindowController *kestro_window_controller() const;
    void forget_window_controller();
    bool open_url(const QUrl &url);
    // Inserts the text into the current window's source text as typing does, then refreshes a
    // shown preview. Nothing without a window or without a text.
    void insert_debug_text(const std::optional<QString> &text);

    QPointer<platform::DocumentController> document_controller_;
    QPointer<QObject> current_object_;
    LXWindowControllerInterface *current_ = nullptr;
    QMetaObject::Connection document_closed_;
    QMetaObject::Connection document_destroyed_;
    std::unique_ptr<LXTemplateChooser> template_chooser_;
    std::unique_ptr<LXHelpWindow> help_window_;
    std::shared_ptr<platform::MenuDescription> main_menu_;
    UrlOpener url_opener_;
};
