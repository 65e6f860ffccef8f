/*
 * Holds the process-wide delegate pointer without owning it, so it must be reset before the
 * delegate is destroyed.
 */
#include "modules/lx_app_delegate_interface.hpp"

namespace {
LXAppDelegateInterface *shared_delegate = nullptr;
}

LXAppDelegateInterface *LXAppDelegateInterface::shared()
{
    return shared_delegate;
}

void LXAppDelegateInterface::set_shared(LXAppDelegateInterface *delegate)
{
    shared_delegate = delegate;
}
