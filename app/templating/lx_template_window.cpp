/*
 * Builds the window in two steps: the private constructor fixes its type and title-bar buttons,
 * then configure() sets colour, lifetime, size and position, leaving showing it to the caller of
 * create().
 */
#include "templating/lx_template_window.hpp"

#include "formats/lx_color.hpp"

#include <QGuiApplication>
#include <QScreen>

LXTemplateWindow *LXTemplateWindow::create()
{
    auto *window = new LXTemplateWindow;
    window->configure();
    return window;
}

// CustomizeWindowHint drops the default buttons, so only those named here appear; maximize is left
// out, matching the fixed size.
LXTemplateWindow::LXTemplateWindow()
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("template_chooser"));
}

void LXTemplateWindow::configure()
{
    QPalette white = palette();
    white.setColor(QPalette::Window, LXColor::whiteColor());
    setPalette(white);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The chooser serves the document windows: the program ends with the last of them, even
    // while the chooser is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    setFixedSize(WIDTH, HEIGHT);
    // Without a screen the position stays unset. An available area of 1920 × 1040 at (0, 0) puts
    // the top left at (640, 280).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), QSize(WIDTH, HEIGHT));
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
