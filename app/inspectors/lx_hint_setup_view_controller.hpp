#pragma once
// The Hints inspector of the preview pane: where the hint words go, the teacher's own distractors,
// how many random words of the text join them, how hint words are obfuscated, and whether
// punctuation is removed and hints are lower-cased. Each control is bound to the exercise setting
// of its name; the window's preview follows the setting's change.
//
// The distractor field stores its whole text in the setting on every edit, so the word bank follows
// the typing, and once more when editing ends; the stored text comes back through the binding
// without moving the caret. Return ends the editing with a single store. The stores of one word
// (up to and with its comma) or, without a comma, of the typing until the editing ends are one
// step of the undo history: Undo takes back the word typed, not its last letter. The label above
// the random-distractor slider shows the count the slider stands on.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QVariantMap>

class LXTextField;

class LXHintSetupViewController : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    static inline const QString HINT_DISTRACTORS_LABEL = QStringLiteral("hint_distractors_label");
    static inline const QString HINT_TEXT_DISTRACTORS_NUMBER_LABEL =
        QStringLiteral("hint_text_distractors_number_label");
    static inline const QString DISTRACTORS_EDITED = QStringLiteral("distractors_edited:");

    explicit LXHintSetupViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);

    QString ui_title() const override;

    // Gives the distractor field its per-edit and end-of-editing stores and makes it its own
    // delegate; a second call finds the delegate and changes nothing.
    void add_distractors_changed_handler();
    // The distractor field's action: its text becomes the setting's value, unless the setting
    // holds that text already (leaving the field adds no undo step and draws no new distractors).
    void distractors_edited(QObject *sender);
    // "Random distractors from text: <count>", in the user's language.
    static QString text_distractors_number_string(int count);

    bool performAction(const QString &selector, QObject *sender) override;

protected:
    QVariantList view_configs() override;
    void did_initialize() override;

private:
    void show_text_distractors_number();
    QVariantMap hint_show_mode_config();
    QVariantMap hint_distractors_config();
    QVariantMap hint_distractors_list_config();
    QVariantMap hint_text_distractors_number_label_config() const;
    QVariantMap hint_text_distractors_number_config();
    QVariantMap hint_obfuscate_mode_config();
    QVariantMap hint_remove_punctuation_config();
    QVariantMap hint_lower_case_config();
    QVariantMap check_box_config(const QString &key, const QString &title);
    // The next store of the distractor field begins a step of the history of its own.
    void end_distractor_run() { ++distractor_run_; }

    // The run the distractor field's stores belong to (platform::UndoManager, Runs).
    quint64 distractor_run_ = 1;
};
