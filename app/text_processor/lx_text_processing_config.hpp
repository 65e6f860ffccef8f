#pragma once
// The exercise settings of a document: the 26 settings under which the generator turns the
// source text into an exercise. A change posted by a control of the document's own window is
// answered by rebuilding that window's preview; the distractor list is stored here as it is typed.
// Every change of a setting's value (undo and redo included) rebuilds the own window's preview
// while that window shows it; a control's write and its post rebuild it once.

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/model/lx_config_model.hpp"

class LXTextProcessingConfig : public LXConfigModel, public LXKestroConnectorsModule {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = QStringLiteral("LXTextProcessingConfig");
    static inline const QString NOTIFICATION = QStringLiteral("text_processing_config_changed");

    // The stops of the sliders that edit integer settings: the gap length's, by sizing mode, and
    // the toolkit's own slider (the number of random distractors, the n-th word interval).
    static constexpr LXConfigObject::SliderStops GAP_LENGTH_PROPORTIONAL_SLIDER{1, 20, 20};
    static constexpr LXConfigObject::SliderStops GAP_LENGTH_EQUAL_SLIDER{5, 30, 30};
    static constexpr LXConfigObject::SliderStops COUNT_SLIDER{0, 20, 20};

    LXTextProcessingConfig();

    ConfigTable default_config() const override;
    QString class_name() const override { return CLASS_NAME; }
    QString notification_name() const override { return NOTIFICATION; }

    // Every model hears every post of the name; each acts only on the changes posted from its own
    // document's window (a post without sender counts as the current window's).
    void process_config_changed(const platform::Notification &notification) override;

private:
    void setting_changed(LXConfigObject *setting);
    // Rebuilds the own window's preview when it is shown; false when nothing was rebuilt.
    bool refresh_own_preview();

    // The window whose change this is when it is this model's, else null.
    LXWindowControllerInterface *own_window_of(const QObject *sender) const;

    static ConfigTable preview_default_config();
    static ConfigTable hint_default_config();
    static ConfigTable gap_default_config();
    static ConfigTable task_default_config();
    static ConfigTable nth_default_config();

    LXConfigObject *refreshed_setting_ = nullptr;
    QVariant refreshed_value_;
    bool refresh_pending_ = false;
};
