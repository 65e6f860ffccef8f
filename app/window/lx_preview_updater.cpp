#include "window/lx_preview_updater.hpp"

#include "document/lx_kestro_document.hpp"
#include "modules/lx_window_controller_interface.hpp"
#include "text_processor/lx_text_processing_config.hpp"

LXPreviewUpdater::LXPreviewUpdater(LXKestroDocument &document, LXWindowControllerInterface &window, QObject *parent)
    : QObject(parent), window_(window)
{
    connect(document.text_processing_config(), &LXConfigModel::setting_changed, this,
            &LXPreviewUpdater::setting_changed);
    connect(&document, &LXKestroDocument::contents_replaced, this, &LXPreviewUpdater::regenerate_if_shown);
}

void LXPreviewUpdater::setting_changed(const LXSettingChange &)
{
    regenerate_if_shown();
}

void LXPreviewUpdater::regenerate_if_shown()
{
    ++settings_revision_;
    if (window_.current_view_mode() != LXViewMode::Preview)
        return;
    window_.regenerate_preview();
}
