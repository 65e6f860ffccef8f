#pragma once
// One user action that spans many events, such as dragging a slider from press to release. The
// undo managers gather the changes of one user event into one undoable step; while a gesture
// runs they keep that step open across the gesture's events, so a whole drag is undone at once
// while every move still takes effect at once.
//
// A gesture runs from the making of a UserGesture to its destruction (the control that began it
// may be destroyed mid-drag and take the gesture along). Gestures may overlap; the last one to
// end lets the open steps close.

#include <QObject>

namespace platform {

class UserGesture {
public:
    UserGesture();
    ~UserGesture();
    UserGesture(const UserGesture &) = delete;
    UserGesture &operator=(const UserGesture &) = delete;

    static bool isRunning();
    // The object that announces the end of the last running gesture.
    static class UserGestureEnd &announcer();
};

class UserGestureEnd : public QObject {
    Q_OBJECT
signals:
    void ended();

private:
    friend class UserGesture;
    int running_ = 0;
};

}  // namespace platform
