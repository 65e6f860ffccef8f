#pragma once
// A one-line field for a file or folder path. Tab completes the typed path to the first entry
// that begins with it (a folder gets a trailing "/") or beeps; then focus moves on as usual.
// Every way the field sends its action (Return, the end of editing) first checks that something
// exists at the path as typed (untrimmed, "~" not expanded); for a path that does not exist it
// shows the alert "Invalid file path." and sends nothing.

#include "lx_text_field.hpp"
#include "mosansview/module/lx_localization_module.hpp"

#include <functional>

class LXPathField : public LXTextField, public LXLocalizationModule {
    Q_OBJECT
public:
    // Shows an alert with a message and an informative text and returns when it is dismissed.
    using AlertPresenter = std::function<void(const QString &message, const QString &informative)>;

    explicit LXPathField(QWidget *parent = nullptr);

    // True when a file or folder exists at the field's text; otherwise shows the alert, false.
    bool check_filepath();
    // Tab completion of the current text; false when nothing matched (after the beep).
    bool complete_path();

    // The alert used by every path field (a modal message box by default); returns the former one.
    static AlertPresenter set_alert_presenter(AlertPresenter presenter);

protected:
    void configure() override;
    bool event(QEvent *event) override;
    void return_pressed() override;
    void editing_finished() override;

private:
    void send_action_if_path_exists();

    bool checking_ = false;        // the alert is up; its focus changes end no editing
    bool return_handled_ = false;  // the end of editing that follows Return was handled by it
};
