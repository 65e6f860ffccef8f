/*
 * Counts the gestures now running in one process-wide object and has it signal when the count
 * falls to zero.
 */
#include "user_gesture.hpp"

namespace platform {

UserGestureEnd &UserGesture::announcer()
{
    static UserGestureEnd announcer;
    return announcer;
}

UserGesture::UserGesture()
{
    ++announcer().running_;
}

UserGesture::~UserGesture()
{
    if (--announcer().running_ == 0)
        emit announcer().ended();
}

bool UserGesture::isRunning()
{
    return announcer().running_ > 0;
}

}  // namespace platform
