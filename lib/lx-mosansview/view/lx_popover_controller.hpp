#pragma once
// What an expandable row asks of the object that supplies its popover: the popover widget, fully
// set up (a window of its own, shown beside the row), and a view holding named children.

class QWidget;

class LXPopoverController {
public:
    virtual ~LXPopoverController() = default;
    virtual QWidget *popover() = 0;
    virtual QWidget *view() = 0;
};
