#pragma once
// The application delegate's record of the current window controller: the one made last or whose
// window became key last. Application-wide commands use it; objects that belong to a window use
// their own window instead.

class LXWindowControllerInterface;

class LXAppDelegateInterface {
public:
    virtual ~LXAppDelegateInterface() = default;
    // Null before the first window and after the recorded controller's document closed.
    virtual LXWindowControllerInterface *current_window_controller() const = 0;
    // Records the controller of the window made or made key last (held weakly).
    virtual void set_current_window_controller(LXWindowControllerInterface *controller) { (void)controller; }
    // The number of open documents, the one whose window is being made included; 0 before launch.
    virtual int number_of_open_documents() const { return 0; }

    // The delegate of the running application; null before one is installed.
    static LXAppDelegateInterface *shared();
    static void set_shared(LXAppDelegateInterface *delegate);
};
