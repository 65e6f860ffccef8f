#pragma once
// The sidebar's inspector scroll view. It owns both mode panes of its window for the window's
// life, registered as "source_inspector_pane" and "preview_inspector_pane", and shows the one of
// its view mode. When it is placed in a parent it has both panes build their inspectors, source
// first, so every inspector of the window exists, built and bound, before either pane is shown.
// A mode change only swaps which pane is shown: the pane shown before is taken out and kept as a
// hidden child (QScrollArea::setWidget would delete it), so each inspector keeps its state —
// collapsed or not, control values — through any number of switches.
//
// Layout: the scroll area sizes the shown pane itself (widget resizable): its edges follow the
// viewport's width, it is never narrower than 200 (the pane's minimum width; the horizontal
// scroller stays off, as the sidebar's width is fixed) and it is as tall as its content or the
// viewport, its content starting at the top.
//
// Keyboard: the scroll view is no Tab stop of its own; Tab goes from field to field of the pane
// shown, each scrolled into view.

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QScrollArea>
#include <optional>

class LXInspectorPane;

class LXSidebarScrollView : public QScrollArea,
                            public LXMosaNSViewOf<LXSidebarScrollView>,
                            public LXKestroConnectorsModule {
    Q_OBJECT
public:
    static inline const QString SOURCE_INSPECTOR_PANE = QStringLiteral("source_inspector_pane");
    static inline const QString PREVIEW_INSPECTOR_PANE = QStringLiteral("preview_inspector_pane");
    static constexpr int PANE_MIN_WIDTH = 200;

    // The panes' inspectors belong to `owner`'s window (null: the current window's).
    explicit LXSidebarScrollView(LXWindowControllerInterface *owner = nullptr, QWidget *parent = nullptr);
    ~LXSidebarScrollView() override;

    // The mode last set; unset until the first set_view_mode.
    std::optional<int> view_mode() const { return view_mode_; }
    // Shows the pane of the mode (1 source, 2 preview). The mode shown already changes nothing;
    // any other value is stored and leaves the shown pane in place.
    void set_view_mode(int mode);
    QWidget *shown_pane() const { return widget(); }
    LXInspectorPane *source_inspector_pane() const { return sp_; }
    LXInspectorPane *preview_inspector_pane() const { return pp_; }

    // The panes are shown in the viewport, one at a time, not among the scroll view's own children.
    QWidget *add_subview(QWidget *view) override { return view; }

signals:
    // A pane has become the shown one.
    void pane_shown(QWidget *pane);

protected:
    bool event(QEvent *event) override;

private:
    void configure() override;
    void build_panes();
    void show_pane(LXInspectorPane *pane);

    LXInspectorPane *sp_ = nullptr;
    LXInspectorPane *pp_ = nullptr;
    std::optional<int> view_mode_;
};
