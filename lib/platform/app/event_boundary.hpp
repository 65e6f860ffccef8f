#pragma once
// Where a user's action enters the program (a control's signal, a menu command) an exception
// must stop: Qt cannot unwind through its event loop. run() performs the action and hands an
// exception to the reporter: by default one warning line (platformLog); the application installs
// a reporter that also tells the user in a dialog.

#include <QString>
#include <exception>
#include <functional>

namespace platform {

class EventBoundary {
public:
    // Receives what the user was doing and the error's message.
    using Reporter = std::function<void(const QString &action, const QString &message)>;

    // Runs the action; returns false when it ended with an exception, which was reported.
    static bool run(const QString &action, const std::function<void()> &perform);
    // Installs a reporter (null: the default one) and returns the former one.
    static Reporter setReporter(Reporter next);

private:
    static Reporter &reporter();
};

}  // namespace platform
