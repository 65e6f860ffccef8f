#pragma once
// A stand-in inspector, titled by its entry, holding one label; a pane shows it where an
// inspector class is not built yet.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

class LXPlaceholderInspector : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    LXPlaceholderInspector(LXWindowControllerInterface *owner, const QString &title, QObject *parent = nullptr);

    QString ui_title() const override { return title_; }

protected:
    QVariantList view_configs() override;

private:
    QString title_;
};
