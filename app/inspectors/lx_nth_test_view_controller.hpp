#pragma once
// The n-th word test inspector of the source pane: a slider (the interval, 0 to 20), a label that
// names the interval the slider shows ("Gap every 07-nth word", whatever set the slider; at 0 it
// asks for one) and a Cancel/Apply pane. Moving the slider away from 0 starts a live preview in
// this window's editor, with every n-th word made a gap; each later move shows the test for the new
// interval, always starting from the text as it was when the preview began. A move to 0 leaves the
// test shown.
// Apply keeps the previewed text as one undoable change; Cancel brings the text back. A move to an
// interval whose test would make the text longer than a document holds is refused with the
// editor's notice: the text and the slider keep the test shown before (none at the first move). A
// blank text has no word to gap: a move is refused without a word, and Apply and Cancel stay off.
//
// The inspector gaps nothing itself: it drives this window's LXNthTestController, made on first
// use, handing it each new interval as a number. While the preview runs the editor is read-only.
// A preview not applied never leaves the window: switching to the preview, saving, printing,
// exporting and closing have the window cancel it first (it puts the text from before the preview
// back, without a step of the undo history), and the inspector then shows the idle state.
//
// The stored interval. The exercise setting "nth_word_gap_every" of the window's own document holds
// the interval of the test applied last. Idle, the slider shows it, and follows it through undo,
// redo and Revert to Saved, as an inspector built later for the document would show it. A test
// being tried is no change of the document: the slider's moves store nothing, so Cancel, and a
// save or switch that cancels the test, leave the setting, the slider and the document's changed
// state as they were before the slider moved. Apply stores the interval applied, in the same step
// of the history as the text.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QPointer>
#include <QVariantMap>

class LXButtonPane;
class LXConfigObject;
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
    // "Gap every NN-nth word" for the slider's value (the stored setting before it exists); at 0,
    // which gaps nothing, the request to choose an interval.
    QString gap_nth_uistring();
    static QString gap_nth_uistring_for(qint64 n);
    // The interval the document stores: that of the test applied last.
    qint64 stored_interval();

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
    // The preview ended (applied, or cancelled here or by the window): show the idle state.
    void preview_ended();
    // The exercise setting that stores the interval applied last; null without a document.
    LXConfigObject *interval_setting();
    // Idle, the slider shows the stored interval.
    void show_stored_interval();
    // Stores the interval of the test applied (one undoable change, unless it is stored already).
    void store_interval(int n);

    QVariantMap nth_word_gap_every_conf();
    QVariantMap label_conf();
    QVariantMap button_pane_conf();

    QPointer<LXNthTestController> nth_test_controller_;
};
