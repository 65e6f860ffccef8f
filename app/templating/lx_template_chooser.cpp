/*
 * Builds the chooser's window around the table controller's view and turns the selected row into
 * an opened copy. The table controller reports every selection change through activate_open_button
 * and deactivate_open_button, so the state of "Open" follows the selection and is not worked out
 * here. The button and a double click both end in open_selected, which asks the controller for the
 * record at that moment and passes its path to the document interaction.
 */
#include "templating/lx_template_chooser.hpp"

#include "base/kestro_logging.hpp"
#include "platform/app/application.hpp"
#include "platform/app/document_interaction.hpp"
#include "templating/lx_template_window.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

std::unique_ptr<LXTemplateChooser> LXTemplateChooser::create(const QString &templates_dir)
{
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<LXTemplateChooser>(new LXTemplateChooser(templates_dir));
}

// The controller receives `this` before the buttons exist. That works because its table stays
// empty until set_data_source, so no selection callback can arrive earlier.
LXTemplateChooser::LXTemplateChooser(const QString &templates_dir)
    : window_(LXTemplateWindow::create()), table_controller_(LXTemplateTableViewController::create(this, templates_dir))
{
    create_content();
}

LXTemplateChooser::~LXTemplateChooser()
{
    // The table goes with the window; the controller must not hear of it any more.
    table_controller_->set_window_controller(nullptr);
    window_.reset();
}

void LXTemplateChooser::create_content()
{
    const QString heading = loc_str(QStringLiteral("Choose a template…"));
    window_->setWindowTitle(heading);

    auto *stack = new QVBoxLayout(window_.get());
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);

    text_field_ = new QLabel(heading);
    text_field_->setObjectName(QStringLiteral("text_field"));
    QFont font = text_field_->font();
    // A 13 point label font becomes 16 points, a 26 point one 32.
    font.setPointSizeF(font.pointSizeF() * 16.0 / 13.0);  // a heading a size above the body text
    text_field_->setFont(font);
    text_field_->setAlignment(Qt::AlignHCenter);
    stack->addWidget(text_field_);

    QTableView *table = table_controller_->view();
    table->setFrameShape(QFrame::StyledPanel);
    // Adding the table to the layout makes it a child of the window, which from then on owns it;
    // the controller's destructor deletes only a table without a parent.
    stack->addWidget(table, 1);
    connect(table, &QAbstractItemView::doubleClicked, this, [this] { open_selected(); });

    stack->addWidget(make_button_bar());
    // Comes after make_button_bar, because filling the table may lead to callbacks that use
    // open_button_.
    table_controller_->set_data_source();
    table->setFocus();
}

QWidget *LXTemplateChooser::make_button_bar()
{
    button_bar_ = new QWidget;
    button_bar_->setObjectName(QStringLiteral("button_bar"));
    auto *bar = new QHBoxLayout(button_bar_);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->addStretch(1);

    cancel_button_ = new QPushButton(loc_str(QStringLiteral("Cancel")));
    cancel_button_->setObjectName(QStringLiteral("cancel_button"));
    // An auto-default button in a dialog becomes the default when it gains focus. With this off
    // for both buttons, the default is set by the selection callbacks alone.
    cancel_button_->setAutoDefault(false);
    connect(cancel_button_, &QPushButton::clicked, this, &LXTemplateChooser::cancel);
    bar->addWidget(cancel_button_);

    open_button_ = new QPushButton(loc_str(QStringLiteral("Open")));
    open_button_->setObjectName(QStringLiteral("open_button"));
    open_button_->setAutoDefault(false);
    open_button_->setEnabled(false);
    connect(open_button_, &QPushButton::clicked, this, [this] { open_selected(); });
    bar->addWidget(open_button_);
    return button_bar_;
}

void LXTemplateChooser::showWindow()
{
    // Selecting first lets the window appear with its row marked and "Open" enabled. A selection
    // left from an earlier showing is kept.
    table_controller_->choose_current_row();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void LXTemplateChooser::set_document_interaction(platform::DocumentInteraction *interaction)
{
    interaction_ = interaction;
}

// interaction_ is a QPointer, so the application's controller is used again once the one set here
// is deleted or null is set. The result is null when there is no application either.
platform::DocumentInteraction *LXTemplateChooser::document_interaction() const
{
    if (interaction_)
        return interaction_;
    const platform::Application *app = platform::Application::instance();
    return app ? app->documentInteraction() : nullptr;
}

void LXTemplateChooser::cancel()
{
    window_->close();
}

void LXTemplateChooser::activate_open_button()
{
    open_button_->setDefault(true);
    open_button_->setEnabled(true);
}

void LXTemplateChooser::deactivate_open_button()
{
    open_button_->setDefault(false);
    open_button_->setEnabled(false);
}

platform::Document *LXTemplateChooser::open_selected()
{
    const std::optional<LXTemplateRecord> record = table_controller_->selected_object();
    // flags() already keeps an unavailable row from being selected; this test holds even if a
    // selection comes about another way.
    if (!record || !record->unavailable.isEmpty())
        return nullptr;
    platform::DocumentInteraction *interaction = document_interaction();
    if (!interaction) {
        qCWarning(kestroLog, "The template %s cannot be opened: there is no document controller",
                  qUtf8Printable(record->file_path));
        return nullptr;
    }
    platform::Document *document = interaction->openUntitledCopy(record->file_path);
    // Closing waits for the document, so a failed copy leaves the table and its selection as they
    // were.
    if (document)
        window_->close();
    return document;
}
