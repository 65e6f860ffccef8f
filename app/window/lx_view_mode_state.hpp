#pragma once
// The view mode of one window and the pending mode of a switch.
//
// The mode shown is unset until it is first read, which stores the source mode. The pending mode
// is unset until the window's first switch, holds the target's tag while a switch runs and 0 after
// every switch. It decides whether the preview may be installed: before the window's first switch
// it may not (the window stays in the source); after it, it may; while a switch to the source runs
// (the sidebar's pane swap can ask for the preview) it may not.

#include "modules/lx_window_controller_interface.hpp"

#include <optional>

class LXViewModeState {
public:
    // The mode shown; the source mode (stored now) when none was stored yet.
    LXViewMode current()
    {
        if (!current_)
            current_ = LXViewMode::Source;
        return *current_;
    }
    void set_current(LXViewMode mode) { current_ = mode; }

    std::optional<int> pending() const { return pending_; }
    void set_pending(std::optional<int> value) { pending_ = value; }

    // A switch to `target` runs until end_switch.
    void begin_switch(LXViewMode target) { pending_ = view_mode_tag(target); }
    void end_switch() { pending_ = 0; }
    bool switching_to_source() const { return pending_ == view_mode_tag(LXViewMode::Source); }

    // Whether a call for the preview may install it now (see above).
    bool preview_may_be_installed() const { return pending_ && !switching_to_source(); }

private:
    std::optional<LXViewMode> current_;
    std::optional<int> pending_;
};
