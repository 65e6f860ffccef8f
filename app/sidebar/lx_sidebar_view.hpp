#pragma once
// The sidebar at the left of a document window, 280 wide: the statistics panel "counter"
// (LXCounterView) on top,
// the mode control "viewmode_control" (two exclusive buttons, "Source" tag 1 and "Preview" tag 2)
// and the inspector scroll view "side_scroll" below, all in its own registry and laid out by
// itself. A click on a mode button announces the mode chosen (view_mode_chosen); the window's own
// controller switches. init_source_mode and init_preview_mode select a button without announcing
// anything and show the pane of that mode.

#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_mosa_nsview.hpp"

#include <QWidget>
#include <optional>

class LXCounterView;
class LXSidebarScrollView;
class QAbstractButton;
class QButtonGroup;

class LXSidebarView : public QWidget, public LXMosaNSView, public LXLocalizationModule {
    Q_OBJECT
public:
    static constexpr int SIDEBAR_WIDTH = 280;
    static inline const QString COUNTER = QStringLiteral("counter");
    static inline const QString VIEWMODE_CONTROL = QStringLiteral("viewmode_control");
    static inline const QString SIDE_SCROLL = QStringLiteral("side_scroll");

    // A new sidebar (owned by the caller) with its three children, in no mode yet.
    static LXSidebarView *create();

    explicit LXSidebarView(QWidget *parent = nullptr);

    QObject *mosa_object() const override { return const_cast<LXSidebarView *>(this); }

    void init_source_mode();
    void init_preview_mode();
    // The mode set last by init_*_mode; unset before.
    std::optional<int> view_mode() const { return view_mode_; }

    LXCounterView *counter() const;
    LXSidebarScrollView *side_scroll() const;
    QWidget *viewmode_control() const;
    // The mode button of tag 1 or 2; the checked one's tag, 0 while none is checked.
    QAbstractButton *mode_button(int tag) const;
    int selected_mode_tag() const;

signals:
    // A click on a mode button: the tag of the button clicked.
    void view_mode_chosen(int tag);

private:
    void create_views();
    void init_mode(int tag);

    QButtonGroup *mode_group_ = nullptr;
    std::optional<int> view_mode_;
};
