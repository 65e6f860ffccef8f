#include "event_boundary.hpp"

#include <iostream>

namespace platform {

namespace {

void printLine(const QString &action, const QString &message)
{
    std::cout << (action + QStringLiteral(" failed: ") + message).toStdString() << std::endl;
}

}  // namespace

EventBoundary::Reporter &EventBoundary::reporter()
{
    static Reporter current = printLine;
    return current;
}

EventBoundary::Reporter EventBoundary::setReporter(Reporter next)
{
    Reporter former = reporter();
    reporter() = next ? std::move(next) : Reporter(printLine);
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
