#pragma once
// The Gaps inspector of the preview pane: how the blanks of the exercise look. A radio group for
// the sizing (proportional or equal), a label and a slider for the length, a field for the fill
// character and three switches (numbered gaps, one blank per word of a hint, credits behind gaps).
// Each control is bound to the exercise setting of its name; the window's preview follows the
// setting's change.
//
// Its own logic keeps the slider's range and the length label in step with the sizing mode: the
// two handlers read the mode and the length back from the model, never from the sender (a radio
// click runs its handler before and after the setting changes). A range
// change never writes the length and keeps the tick count the slider was made with. The range
// always holds the stored length: a length the other sizing left (2 under equal sizing, whose
// slider starts at 5) or an older document's puts the knob where the label and the exercise have
// it, not at an end of the track. An undo or redo of either setting runs no handler of the
// slider, so range and label follow it as well.
// The fill character field refuses an empty text: emptied, it gets its last character back.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QVariantMap>

#include <utility>

class LXGapSetupViewController : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    static inline const QString GAP_LENGTH_LABEL = QStringLiteral("gap_length_label");
    static inline const QString GAP_SIZING_MODE_CHANGED = QStringLiteral("gap_sizing_mode_changed:");
    static inline const QString GAP_LENGTH_CHANGED = QStringLiteral("gap_length_changed:");

    explicit LXGapSetupViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);

    QString ui_title() const override;

    // "Length: <whole part of the length>", with " * word-length" unless the sizing is equal.
    QString gap_length_label_string() const;
    // The label and the slider's accessible name take the current label text.
    void update_gap_length_label();
    // The actions of the sizing radio group and the length slider: bring the slider's range and
    // the label into step with the settings.
    void gap_sizing_mode_changed(QObject *sender);
    void gap_length_changed(QObject *sender);

    // {min_value, max_value, number_of_ticks} of the length slider under the current sizing mode,
    // the range widened to hold the stored length.
    QVariantMap gap_length_slider_conf() const;

    bool performAction(const QString &selector, QObject *sender) override;

protected:
    QVariantList view_configs() override;
    void did_initialize() override;

private:
    // Whether a change takes the sizing's range afresh or keeps the slider's.
    enum RangeUpdate { SIZING_RANGE, RANGE_KEPT };

    bool equal_sizing() const;
    QVariant gap_length() const;
    // The range from `minimum` to `maximum`, widened to hold the stored length.
    std::pair<int, int> range_holding_length(qint64 minimum, qint64 maximum) const;
    void update_gap_length(RangeUpdate update);

    QVariantMap gap_sizing_mode_conf();
    QVariantMap gap_length_label_conf() const;
    QVariantMap gap_length_conf();
    QVariantMap gap_fill_character_conf();
    QVariantMap gap_number_gaps_conf();
    QVariantMap hint_multiple_words_conf();
    QVariantMap gap_show_credits_conf();
};
