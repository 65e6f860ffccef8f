#pragma once
// The sidebar at the left of a document window (the window gives it 280 of width and the full
// height): the statistics panel "counter" on top, 120 high, the Source/Preview switch
// "viewmode_control" under it, 32 high and centred at its natural width, and the inspector scroll
// view "side_scroll" 2 below that down to the bottom, at least 400 high where the window allows
// (in a lower window it is shorter and scrolls) and inset 1 at each side.
// It makes its three children once, registers them by name, lays them out with visual-format
// constraints each time it is put into a parent (after dropping its previous ones) and paints
// its background; it holds no document data.
//
// The window controller owns the sidebar's window: the switch asks that controller to change the
// mode, and the inspectors are made for that window's document. The controller tells the sidebar
// the mode through init_source_mode and init_preview_mode, which select the switch's segment
// without the switch sending anything and show that mode's pane.

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QWidget>
#include <optional>

class LXCounterView;
class LXSidebarScrollView;
class LXSidebarViewmodeView;
class QAbstractButton;

class LXSidebarView : public QWidget,
                      public LXMosaNSViewOf<LXSidebarView>,
                      public LXKestroConnectorsModule,
                      public LXLocalizationModule {
    Q_OBJECT
public:
    static constexpr int SIDEBAR_WIDTH = 280;
    static inline const QString COUNTER = QStringLiteral("counter");
    static inline const QString VIEWMODE_CONTROL = QStringLiteral("viewmode_control");
    static inline const QString SIDE_SCROLL = QStringLiteral("side_scroll");

    // A new sidebar (owned by the caller) with its three children, for `owner`'s window (null: the
    // current window's). No mode is set yet; the scroll view shows the source pane.
    static LXSidebarView *create(LXWindowControllerInterface *owner = nullptr);

    explicit LXSidebarView(LXWindowControllerInterface *owner = nullptr, QWidget *parent = nullptr);

    void init_source_mode();
    void init_preview_mode();
    // The mode set last by init_*_mode; unset before.
    std::optional<int> view_mode() const { return view_mode_; }

    LXCounterView *counter() const;
    LXSidebarViewmodeView *viewmode_control() const;
    LXSidebarScrollView *side_scroll() const;
    // The switch's segment of tag 1 or 2; the selected one's tag, 0 while none is selected.
    QAbstractButton *mode_button(int tag) const;
    int selected_mode_tag() const;

    static QStringList horizontal_formats();
    static QString vertical_format();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void create_views();
    void init_mode(int tag);
    void setup_constraints();

    std::optional<int> view_mode_;
};
