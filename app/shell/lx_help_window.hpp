#pragma once
// The Help menu's window: the short manual shipped with the program (help/manual_<language>.html
// in the bundle: the markup, the commands and the inspectors), in the language of the program's
// texts, English where there is no manual in that language. It works without a network or a
// browser; a link that leaves the manual opens in the desktop's browser. The application keeps one
// window for the run; showing it again brings it to the front, turned to the manual of the
// language then in force. Escape and Ctrl+W close it; an open help window does not keep the
// program running once the last document window has closed.

#include <QTextBrowser>
#include <QUrl>

class LXHelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr int WIDTH = 720;
    static constexpr int HEIGHT = 640;

    LXHelpWindow();

    // The manual of the language in force, or empty when the bundle holds none.
    static QUrl manual_url();
    // Shows the manual and brings the window to the front; false, showing nothing, without one.
    bool show_manual();
};
