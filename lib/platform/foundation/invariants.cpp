/*
 * Routes a report of a broken invariant to one replaceable handler, or ends the program when none
 * is installed; nested scopes must end in the reverse order of their creation.
 */
#include "invariants.hpp"

#include <QtGlobal>

#include <utility>

namespace platform::invariants {

namespace {

Handler &installed()
{
    static Handler handler;
    return handler;
}

}  // namespace

void broken(const char *owner, const QString &what)
{
    if (const Handler &handler = installed())
        return handler(owner, what);
    qFatal("%s: invariant broken: %s", owner, qPrintable(what));
}

HandlerScope::HandlerScope(Handler handler) : previous_(std::exchange(installed(), std::move(handler))) {}

HandlerScope::~HandlerScope()
{
    installed() = std::move(previous_);
}

}  // namespace platform::invariants
