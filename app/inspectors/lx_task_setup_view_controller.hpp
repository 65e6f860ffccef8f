#pragma once
// The Task inspector of the preview pane: the task line (whether it is shown, its text, whether it
// shows the total credits), the key, and the paragraphs (numbered, scrambled, and the text added to
// the task when they are scrambled). Each control is bound to the exercise setting of its name; the
// window's preview follows the setting's change. No control changes another.
// The two task texts wrap within their fields, which show them from their beginning.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QVariantMap>

class LXTaskSetupViewController : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    static inline const QString TASK_TEXT_LABEL = QStringLiteral("task_text_label");
    static inline const QString SCRAMBLE_TASK_TEXT_LABEL = QStringLiteral("scramble_task_text_label");

    explicit LXTaskSetupViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);

    QString ui_title() const override;

protected:
    QVariantList view_configs() override;

private:
    QVariantMap check_box(const QString &key, const QString &title);
    QVariantMap text_field(const QString &key, const QString &title, const QVariant &value);
    QVariantMap include_task();
    QVariantMap task_text_label() const;
    QVariantMap task_text();
    QVariantMap task_show_credits();
    QVariantMap include_key();
    QVariantMap number_paragraphs();
    QVariantMap scramble_paragraphs();
    QVariantMap scramble_task_text_label() const;
    QVariantMap scramble_task_text();
};
