#pragma once
// The source-text settings of a document: the settings of the n-th word test and the word-class
// tools.

#include "mosansview/model/lx_config_model.hpp"

class LXSourceTextConfig : public LXConfigModel {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = QStringLiteral("LXSourceTextConfig");
    static inline const QString NOTIFICATION = QStringLiteral("source_config_changed");

    LXSourceTextConfig();

    ConfigTable default_config() const override;
    QString class_name() const override { return CLASS_NAME; }
    QString notification_name() const override { return NOTIFICATION; }
};
