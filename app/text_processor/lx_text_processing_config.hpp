#pragma once
// The exercise settings of a document: the 26 settings under which the generator turns the
// source text into an exercise. The model knows no window: each change of a value (a control's
// write, undo, redo) goes out as its typed setting_changed, and whoever shows the exercise listens.

#include "mosansview/model/lx_config_model.hpp"

class LXTextProcessingConfig : public LXConfigModel {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = QStringLiteral("LXTextProcessingConfig");
    static inline const QString NOTIFICATION = QStringLiteral("text_processing_config_changed");

    LXTextProcessingConfig();

    ConfigTable default_config() const override;
    QString class_name() const override { return CLASS_NAME; }
    QString notification_name() const override { return NOTIFICATION; }

private:
    static ConfigTable preview_default_config();
    static ConfigTable hint_default_config();
    static ConfigTable gap_default_config();
    static ConfigTable task_default_config();
    static ConfigTable nth_default_config();
};
