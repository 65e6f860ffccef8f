#pragma once
// The sidebar's inspector scroll view. It holds the inspector panes of both modes in its registry
// ("source_inspector_pane", "preview_inspector_pane") from the moment it is made, and shows the
// pane of its view mode; the pane it does not show stays registered (and owned by the registry).

#include "mosansview/view/lx_mosa_nsview.hpp"

#include <QScrollArea>
#include <optional>

class LXSidebarScrollView : public QScrollArea, public LXMosaNSView {
    Q_OBJECT
public:
    static inline const QString SOURCE_INSPECTOR_PANE = QStringLiteral("source_inspector_pane");
    static inline const QString PREVIEW_INSPECTOR_PANE = QStringLiteral("preview_inspector_pane");

    explicit LXSidebarScrollView(QWidget *parent = nullptr);

    QObject *mosa_object() const override { return const_cast<LXSidebarScrollView *>(this); }

    // The mode whose pane is shown; unset until the first set_view_mode.
    std::optional<int> view_mode() const { return view_mode_; }
    // Shows the pane of the mode (1 source, 2 preview); another value is kept and shows nothing new.
    void set_view_mode(int mode);
    QWidget *shown_pane() const { return widget(); }

    // The panes live in the viewport, one at a time, not among the scroll view's own children.
    QWidget *add_subview(QWidget *view) override { return view; }

signals:
    // A pane moved into the scroll view: its inspectors are built again there.
    void pane_shown(QWidget *pane);

private:
    QWidget *make_pane(const QString &name);
    std::optional<int> view_mode_;
};
