#include "window/lx_editor_window.hpp"

#include "document/lx_kestro_document.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "platform/app/application.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/app/menu_description.hpp"
#include "window/lx_kestro_window_controller.hpp"
#include "window/lx_scroll_view.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// Clears a flag when the scope ends, also by an exception.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
};

}  // namespace

LXEditorWindow *LXEditorWindow::create_window()
{
    auto *window = new LXEditorWindow;
    window->setGeometry(content_rect_for(doc_count(), available_geometry()));
    window->setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    if (std::shared_ptr<platform::MenuDescription> menu = platform::mainMenu())
        window->edit_menu_actions_ = LXEditMenuActions::of(new platform::MenuBar(window, menu));
    return window;
}

int LXEditorWindow::x_origin()
{
    return 0 + doc_count() * cascade_by() - cascade_by();
}

int LXEditorWindow::content_height()
{
    return available_geometry().height() - doc_count() * cascade_by();
}

int LXEditorWindow::doc_count()
{
    const LXAppDelegateInterface *delegate = LXAppDelegateInterface::shared();
    return delegate ? delegate->number_of_open_documents() : 0;
}

QRect LXEditorWindow::available_geometry()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 800, 600);
}

QRect LXEditorWindow::content_rect_for(int count, const QRect &available)
{
    const int step = CASCADE_STEP;
    const int width = std::max(MIN_WIDTH, std::min(CONTENT_WIDTH, available.width()));
    // Places of the cascade that keep the window inside the area: by width, and by height with
    // the minimum height kept below the top offset of (place + 1) steps.
    const int places_by_width = std::max(0, available.width() - width) / step + 1;
    const int places_by_height = std::max(0, (available.height() - MIN_HEIGHT) / step);
    const int places = std::max(1, std::min(places_by_width, places_by_height));
    const int place = (std::max(count, 1) - 1) % places;

    const int top_offset = std::min((place + 1) * step, std::max(0, available.height() - MIN_HEIGHT));
    const int height = std::max(MIN_HEIGHT, available.height() - top_offset);
    return QRect(available.left() + place * step, available.top() + top_offset, width, height);
}

LXEditorWindow::LXEditorWindow(QWidget *parent) : QMainWindow(parent)
{
    activate_mosa_mixin();
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content_view"));
    setCentralWidget(content);
}

LXEditorWindow::~LXEditorWindow() = default;

QWidget *LXEditorWindow::content_view() const
{
    return centralWidget();
}

void LXEditorWindow::set_window_controller(LXKestroWindowController *controller)
{
    window_controller_ = controller;
}

LXKestroWindowController *LXEditorWindow::window_controller() const
{
    return window_controller_;
}

void LXEditorWindow::close_for_document()
{
    closing_for_document_ = true;
    close();
    closing_for_document_ = false;
}

bool LXEditorWindow::focusNextPrevChild(bool next)
{
    QWidget *view = window_controller_ && window_controller_->scroll_view()
                        ? window_controller_->scroll_view()->documentView()
                        : nullptr;
    if (view && view->focusPolicy() != Qt::NoFocus) {
        // The window's focus chain is a ring that starts and ends at the window: the last widget
        // that can take the focus stands before it (Qt orders only such widgets).
        QWidget *last = previousInFocusChain();
        while (last && last != this && (last->focusPolicy() == Qt::NoFocus || last == view || view->isAncestorOf(last)))
            last = last->previousInFocusChain();
        if (last && last != this)
            QWidget::setTabOrder(last, view);
    }
    return QMainWindow::focusNextPrevChild(next);
}

void LXEditorWindow::closeEvent(QCloseEvent *event)
{
    if (closing_for_document_ || in_close_event_) {
        event->accept();
        return;
    }
    const FlagScope scope(in_close_event_);
    platform::Document *document = window_controller_ ? window_controller_->platform_document() : nullptr;
    if (!document || document->isClosed()) {
        event->accept();
        return;
    }
    platform::Application *application = platform::Application::instance();
    platform::DocumentInteraction *interaction = application ? application->documentInteraction() : nullptr;
    if (interaction && !interaction->shouldCloseDocument(document)) {
        event->ignore();
        return;
    }
    event->accept();
    // The user has answered (or had nothing to answer): closing must not ask again, or a Don't
    // Save is asked a second time, since the document is still changed. Closing the document
    // releases its window controller, which lets go of this window once this event is over.
    document->close();
}
