#pragma once
// The n-th word test inspector of the source pane: a slider (the interval, 0 to 20), a label that
// names the interval the slider shows ("Gap every 07-nth word", whatever set the slider: a move,
// undo, Revert to Saved or the inspector itself) and a Cancel/Apply pane. Moving the slider away
// from 0 starts a live preview in this window's editor, with every n-th word made a gap; each later
// move shows the test for the new interval, always starting from the text as it was when the
// preview began.
// Apply keeps the previewed text as one undoable change; Cancel brings the text back. A move to an
// interval whose test would make the text longer than a document holds is refused with the
// editor's notice: the text and the slider keep the test shown before (none at the first move).
//
// The inspector gaps nothing itself: it drives this window's LXNthTestController, made on first
// use, handing it each new interval as a number. While the preview runs the editor is read-only.
// A preview not applied never leaves the window: switching to the preview, saving, printing,
// exporting and closing have the window cancel it first (it puts the text from before the preview
// back, without a step of the undo history), and the inspector then shows the idle state.
//
// The slider is bound to the exercise setting "nth_word_gap_every" of the window's own document:
// every user move stores the value (undoable), and turning a preview off resets that same setting
// to 0 (undoable too), so an inspector built later for the document starts from what it shows.
// Setting the slider in code (to 0 after Apply, Cancel or a refused start) writes nothing.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QPointer>
#include <QVariantMap>

class LXButtonPane;
class LXNthTestController;
class LXSliderView;
class QLabel;

class LXNthTestViewController : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    static inline const QString SLIDER = QStringLiteral("nth_word_gap_every");
    static inline const QString LABEL = QStringLiteral("label");
    static inline const QString CONFIRM_PANE = QStringLiteral("nth_confirm_pane");

    explicit LXNthTestViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);
    ~LXNthTestViewController() override;

    QString ui_title() const override;

    // The slider's action (a move by the user).
    Q_INVOKABLE void handle_gap_every_change(QObject *sender);
    // Apply: keeps the previewed text as one undoable change. Nothing when no preview runs.
    Q_INVOKABLE void nth_word_submit(QObject *sender);
    // Cancel: turns the preview off and puts the text from before it back; disables the pane.
    Q_INVOKABLE void nth_word_cancel_preview();

    // This window's controller, made on the first call (null, with one diagnostic line, when the
    // window or its source editor is missing).
    LXNthTestController *nth_test_controller();
    bool preview_mode() const;
    // Enables the confirm pane.
    void start_preview();
    // "Gap every NN-nth word" for the slider's value (the stored setting before it exists).
    QString gap_nth_uistring();
    static QString gap_nth_uistring_for(qint64 n);

    LXSliderView *slider();
    QLabel *label();
    LXButtonPane *confirm_pane();

signals:
    // A preview began (true) or ended (false): while one runs the text is not the user's, and
    // the commands that rewrite it are off.
    void preview_running_changed(bool running);

protected:
    QVariantList view_configs() override;
    void did_initialize() override;

private:
    void update_preview(int n);
    void turn_off_preview();
    // The preview ended (applied, or cancelled here or by the window): show the idle state.
    void preview_ended();
    void set_slider_to_zero();

    QVariantMap nth_word_gap_every_conf();
    QVariantMap label_conf();
    QVariantMap button_pane_conf();

    QPointer<LXNthTestController> nth_test_controller_;
};
