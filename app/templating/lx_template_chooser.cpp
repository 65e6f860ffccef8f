#include "templating/lx_template_chooser.hpp"

#include "mosansview/module/lx_localization_module.hpp"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

std::unique_ptr<LXTemplateChooser> LXTemplateChooser::create()
{
    return std::unique_ptr<LXTemplateChooser>(new LXTemplateChooser());
}

LXTemplateChooser::LXTemplateChooser() : window_(std::make_unique<QWidget>())
{
    window_->setWindowTitle(loc_str("Choose a template…"));
    window_->setObjectName(QStringLiteral("template_chooser"));
    auto *layout = new QVBoxLayout(window_.get());
    list_ = new QListWidget(window_.get());
    list_->setObjectName(QStringLiteral("template_list"));
    layout->addWidget(list_);
    auto *buttons = new QDialogButtonBox(window_.get());
    choose_ = buttons->addButton(loc_str("Choose"), QDialogButtonBox::AcceptRole);
    choose_->setObjectName(QStringLiteral("choose_button"));
    choose_->setEnabled(false);
    layout->addWidget(buttons);
    window_->resize(480, 360);
}

LXTemplateChooser::~LXTemplateChooser() = default;

QWidget *LXTemplateChooser::window() const
{
    return window_.get();
}

void LXTemplateChooser::showWindow()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}
