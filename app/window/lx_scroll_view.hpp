#pragma once
// The scroll view at the right of a document window. Its document view is the source text view
// or the preview, whichever the window's view mode shows; the view shown is its one named child
// "document_view". Installing the view already shown does nothing; installing another takes the
// former one out (it stays with the controller that made it) and sizes the new one to the
// scroll view. When the former view had the keyboard focus, the new one takes it. A view keeps
// its accessible name in the scroll view.

#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QScrollArea>

class LXScrollView : public QScrollArea, public LXMosaNSViewOf<LXScrollView> {
    Q_OBJECT
public:
    static inline const QString DOCUMENT_VIEW = QStringLiteral("document_view");

    explicit LXScrollView(QWidget *parent = nullptr);

    // Installs `view` as the document view. True at once, changing nothing, for the registered
    // document view; otherwise true once the view is installed.
    bool setDocumentView(QWidget *view);
    QWidget *documentView() const;
    // Shows the document view from its top-left corner.
    void scroll_to_top_left();
    // Vertical scroller, no frame.
    void configure() override;

    // A document view lives in the scroll view's viewport, not among its own children.
    QWidget *add_subview(QWidget *view) override { return view; }

private:
    // Whether the focus widget of the view's window is the view or lies inside it.
    static bool holds_focus(const QWidget *view);
};
