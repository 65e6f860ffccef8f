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

    // The stops of the sliders that edit integer settings: the gap length's, by sizing mode, and
    // the toolkit's own slider (the number of random distractors, the n-th word interval).
    static constexpr LXConfigObject::SliderStops GAP_LENGTH_PROPORTIONAL_SLIDER{1, 20, 20};
    static constexpr LXConfigObject::SliderStops GAP_LENGTH_EQUAL_SLIDER{5, 30, 30};
    static constexpr LXConfigObject::SliderStops COUNT_SLIDER{0, 20, 20};
    // A switch of sizing mode gives the gap length slider the other mode's range but leaves it the
    // tick count it was made with, so its stops are also those of either count over the other
    // range: 20 over 5 to 30 (25/19 apart), 30 over 1 to 20 (19/29 apart).
    static constexpr LXConfigObject::SliderStops GAP_LENGTH_SWITCHED_TO_EQUAL_SLIDER{
        GAP_LENGTH_EQUAL_SLIDER.minimum, GAP_LENGTH_EQUAL_SLIDER.maximum, GAP_LENGTH_PROPORTIONAL_SLIDER.ticks};
    static constexpr LXConfigObject::SliderStops GAP_LENGTH_SWITCHED_TO_PROPORTIONAL_SLIDER{
        GAP_LENGTH_PROPORTIONAL_SLIDER.minimum, GAP_LENGTH_PROPORTIONAL_SLIDER.maximum, GAP_LENGTH_EQUAL_SLIDER.ticks};

    // The gap length a document with equal sizing takes when it holds none it can use: the
    // default length (two fill characters per letter) is no length of the equal slider's range.
    static constexpr qint64 EQUAL_SIZING_GAP_LENGTH = 10;

    LXTextProcessingConfig();

    ConfigTable default_config() const override;
    QVariant fitting_default(const QString &key, const QHash<QString, QVariant> &values) const override;
    QString class_name() const override { return CLASS_NAME; }
    QString notification_name() const override { return NOTIFICATION; }

    // The current value of the setting `key`; invalid for a key that names no setting.
    QVariant cval(const QString &key) const;
    // The value read as a switch, a whole number or a text (LXConfigObject::is_on, integer_of).
    bool cval_on(const QString &key) const { return LXConfigObject::is_on(cval(key)); }
    qint64 cval_int(const QString &key) const { return LXConfigObject::integer_of(cval(key)); }
    QString cval_str(const QString &key) const { return cval(key).toString(); }

private:
    static ConfigTable preview_default_config();
    static ConfigTable hint_default_config();
    static ConfigTable gap_default_config();
    static ConfigTable task_default_config();
    static ConfigTable nth_default_config();
};
