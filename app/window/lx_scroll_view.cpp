#include "window/lx_scroll_view.hpp"

#include <QAbstractScrollArea>
#include <QScrollBar>

LXScrollView::LXScrollView(QWidget *parent) : QScrollArea(parent)
{
    activate_mosa_mixin();
    // The text views scroll themselves; the scroll view fills its viewport with them and centres a
    // view of a fixed width (the preview's page).
    setWidgetResizable(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The keys belong to the document view: a Tab stop on the frame around it would show nothing
    // and take no typing.
    setFocusPolicy(Qt::NoFocus);
}

bool LXScrollView::setDocumentView(QWidget *view)
{
    if (!view)
        return false;
    if (!key_for_viewobject(view).isNull())
        return true;
    // Registered first, while the former view still sits in the viewport: the registry would
    // dispose of a view without a parent that it lets go of. Registering configures the view,
    // which names it after its title, empty here: the name a screen reader reads ("Source",
    // "Preview") is the one the view gave itself.
    const QString accessible_name = view->accessibleName();
    add_contained_subview(view, DOCUMENT_VIEW);
    view->setAccessibleName(accessible_name);
    QWidget *former = widget();
    // The keyboard goes along with the view shown: typing into a view that left the window
    // would reach nothing, or whatever control Qt's focus chain happens to pick next.
    const bool focus_follows = former && former != view && holds_focus(former);
    if (former && former != view)
        takeWidget();  // QScrollArea::setWidget would delete it; its controller keeps it
    view->resize(size());
    setWidget(view);
    view->show();
    if (focus_follows)
        view->setFocus(Qt::OtherFocusReason);
    return true;
}

bool LXScrollView::holds_focus(const QWidget *view)
{
    const QWidget *focus = view->window() ? view->window()->focusWidget() : nullptr;
    return focus && (focus == view || view->isAncestorOf(focus));
}

QWidget *LXScrollView::documentView() const
{
    return widget();
}

void LXScrollView::scroll_to_top_left()
{
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    // A text view is a scroll area of its own: its own scrolling is what shows the document.
    if (auto *inner = qobject_cast<QAbstractScrollArea *>(widget())) {
        inner->horizontalScrollBar()->setValue(0);
        inner->verticalScrollBar()->setValue(0);
    }
}

void LXScrollView::configure()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
}
