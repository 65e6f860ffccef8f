#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include "text_processor/lx_text_processing_config.hpp"

LXKestroInspectorViewController::LXKestroInspectorViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXInspectorViewController(parent)
{
    set_owner(owner);
}

LXConfigModel *LXKestroInspectorViewController::bound_model()
{
    return processor_config();
}
