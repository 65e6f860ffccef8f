#pragma once
// Ends every subscription of its object at the default notification centre when the object dies,
// so no post can reach a destroyed observer.

#include "platform/foundation/notification_center.hpp"

class LXDeallocObservedModule {
public:
    explicit LXDeallocObservedModule(const void *observed) : observed_(observed) {}
    virtual ~LXDeallocObservedModule() { platform::NotificationCenter::defaultCenter().removeObserver(observed_); }
    LXDeallocObservedModule(const LXDeallocObservedModule &) = delete;
    LXDeallocObservedModule &operator=(const LXDeallocObservedModule &) = delete;

private:
    const void *observed_;
};
