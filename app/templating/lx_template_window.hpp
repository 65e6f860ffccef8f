#pragma once
// The window of the template chooser: 640 × 480, not resizable, white, centred on the first screen.
// Closing it (its close button, Escape, Cancel, or the end of an Open) only hides it: the one window
// of a run keeps its table's selection and its buttons' state for the next showing. Return presses
// the default button (Open, while a row is selected). An open chooser does not keep the program
// running once the last document window has closed.

#include <QDialog>

class LXTemplateWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    // A new window, configured and not yet shown; the caller owns it.
    static LXTemplateWindow *create();
    void configure();

private:
    LXTemplateWindow();
};
