#pragma once
// The checks that a class's state holds together, run after each of its changes in Debug and
// sanitizer builds (NDEBUG not defined) and compiled out of Release builds.
//
// A broken invariant is a fault of the program, never of what the user gave it: the check names
// the class and what broke, and the program stops there (qFatal), before the broken state shows
// as a wrong picture far away. A test that plants a fault installs a handler instead and sees the
// report.

#include <QString>

#include <functional>

namespace platform::invariants {

#ifdef NDEBUG
inline constexpr bool CHECKED = false;
#else
inline constexpr bool CHECKED = true;
#endif

// Reports that `what` broke in `owner`: to the installed handler, or as a fatal message.
void broken(const char *owner, const QString &what);

using Handler = std::function<void(const char *owner, const QString &what)>;

// Sends the reports to `handler` while it lives; the one before comes back after it.
class HandlerScope {
public:
    explicit HandlerScope(Handler handler);
    ~HandlerScope();
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;

private:
    Handler previous_;
};

}  // namespace platform::invariants
