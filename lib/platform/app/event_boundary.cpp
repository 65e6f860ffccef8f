/*
 * Runs an action and turns whatever it throws into a call to one process-wide reporter, which
 * writes a log line until setReporter() puts another in its place.
 */
#include "event_boundary.hpp"

#include "platform/foundation/logging.hpp"

namespace platform {

namespace {

void logLine(const QString &action, const QString &message)
{
    qCWarning(platformLog, "%s failed: %s", qUtf8Printable(action), qUtf8Printable(message));
}

}  // namespace

EventBoundary::Reporter &EventBoundary::reporter()
{
    static Reporter current = logLine;
    return current;
}

EventBoundary::Reporter EventBoundary::setReporter(Reporter next)
{
    Reporter former = reporter();
    // An empty reporter is replaced by the logging one, so run() has something to call when an
    // action fails.
    reporter() = next ? std::move(next) : Reporter(logLine);
    return former;
}

bool EventBoundary::run(const QString &action, const std::function<void()> &perform)
{
    try {
        perform();
        return true;
    } catch (const std::exception &error) {
        reporter()(action, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reporter()(action, QStringLiteral("unknown error"));
    }
    return false;
}

}  // namespace platform
