#pragma once
// The C-test inspector of the source pane: one button that replaces the source text of this
// window by its C-test, as one undoable step of the document (the source editor does the work).
// It has no settings and posts nothing.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QVariantMap>

class CtestViewController : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    static inline const QString BUTTON_PANE = QStringLiteral("ctest_button_pane");
    static inline const QString CTEST_BUTTON = QStringLiteral("ctest_button");

    explicit CtestViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);

    QString ui_title() const override;

    // Turns the command's button on or off (off while an n-th word preview runs).
    void set_command_enabled(bool on) { set_button_pane_enabled(BUTTON_PANE, on); }

    // The button's action. False when nothing changed; without a window or source editor it does
    // nothing and logs one line.
    Q_INVOKABLE bool create_ctest();

protected:
    QVariantList view_configs() override;

private:
    QVariantMap create_ctest_button_conf();
};
