#pragma once
// The template chooser: the window in which the user picks one of the templates kept in the bundle
// and opens an untitled copy of it. A heading, the template table and a bar with "Cancel" and
// "Open". The row that looks chosen is the selected one: shown with none selected, the chooser
// selects its current row, else its first that can be chosen (LXTemplateTableViewController::
// choose_current_row). "Open" is disabled, and not the default button, while no row is selected;
// Return, a double click on a row and "Open" make the copy, and the chooser hides once its window
// is up. A copy that cannot be made is reported (the document controller's dialog and one line) and
// the chooser stays open, so another template can be tried.
//
// The application makes one chooser on the first "New from template…" and keeps it for the run;
// showing it again rebuilds nothing.

#include "mosansview/module/lx_localization_module.hpp"
#include "templating/lx_template_table_view_controller.hpp"
#include "templating/lx_template_window.hpp"

#include <QObject>
#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class Document;
class DocumentInteraction;
}  // namespace platform

class LXTemplateChooser : public QObject, public LXLocalizationModule, public LXTemplateSelectionListener {
    Q_OBJECT
public:
    // A chooser with its window made but not shown, listing the bundle's templates (or those of
    // `templates_dir`).
    static std::unique_ptr<LXTemplateChooser> create(const QString &templates_dir = {});
    ~LXTemplateChooser() override;

    LXTemplateWindow *window() const { return window_.get(); }
    // Shows the window, or brings it to the front when it is shown already.
    void showWindow();

    // Where the copy is opened: the application's document controller unless one is set here.
    void set_document_interaction(platform::DocumentInteraction *interaction);

    QLabel *text_field() const { return text_field_; }
    QWidget *button_bar() const { return button_bar_; }
    QPushButton *cancel_button() const { return cancel_button_; }
    QPushButton *open_button() const { return open_button_; }
    LXTemplateTableViewController *table_controller() const { return table_controller_.get(); }

    // "Cancel": hides the window.
    void cancel();
    void activate_open_button() override;
    void deactivate_open_button() override;
    // "Open", Return and a double click: the copy of the selected template, or null when no row is
    // selected or the copy could not be made (then the window stays).
    platform::Document *open_selected();

private:
    explicit LXTemplateChooser(const QString &templates_dir);
    void create_content();
    QWidget *make_button_bar();
    platform::DocumentInteraction *document_interaction() const;

    std::unique_ptr<LXTemplateWindow> window_;
    std::unique_ptr<LXTemplateTableViewController> table_controller_;
    QLabel *text_field_ = nullptr;
    QWidget *button_bar_ = nullptr;
    QPushButton *cancel_button_ = nullptr;
    QPushButton *open_button_ = nullptr;
    QPointer<platform::DocumentInteraction> interaction_;
};
