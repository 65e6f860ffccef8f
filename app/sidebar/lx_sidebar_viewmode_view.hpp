#pragma once
// The Source/Preview switch of the sidebar: two exclusive segments tagged with the view mode
// tags, "Source" (1) and "Preview" (2), none selected when made. The switch keeps no mode of its
// own. A click asks the window controller of its own window to change the view mode; the window
// controller then calls the sidebar back, which selects the segment through select() — a
// selection made in code sends nothing, so no second request follows.
//
// Without a window controller to ask (none owns the switch and none is current), or with one
// that cannot switch modes, a click changes nothing and is reported in one line.

#include "modules/lx_kestro_connectors_module.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

class LXSidebarViewmodeView : public QWidget,
                              public LXMosaNSViewOf<LXSidebarViewmodeView>,
                              public LXKestroConnectorsModule,
                              public LXLocalizationModule {
    Q_OBJECT
public:
    explicit LXSidebarViewmodeView(QWidget *parent = nullptr);

    // Selects the segment of the tag without sending the action; an unknown tag changes nothing.
    void select(int tag);
    // The tag of the selected segment, 0 while none is selected.
    int selected_tag() const;
    QAbstractButton *segment(int tag) const;

    // The action of a click: the selected segment's tag goes to the window controller.
    void segControlClicked();

protected:
    // Builds the segments once; a second run sets the same values and changes nothing.
    void configure() override;

private:
    QButtonGroup *segments_ = nullptr;
};
