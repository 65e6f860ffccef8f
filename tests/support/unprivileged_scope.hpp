#pragma once
// Permission checks do not apply to root, and tests often run as root (containers, CI). A test
// that needs a read-only or unreadable folder to refuse access runs that part as the user
// "nobody": the scope switches the effective user and group there and back again (root keeps
// its real and saved ids, so it can return).

#include <sys/types.h>
#include <unistd.h>

class UnprivilegedScope {
public:
    static constexpr uid_t NOBODY = 65534;

    UnprivilegedScope()
    {
        if (::geteuid() == 0)
            switched_ = ::setegid(NOBODY) == 0 && ::seteuid(NOBODY) == 0;
    }
    ~UnprivilegedScope()
    {
        if (switched_) {
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
    }
    UnprivilegedScope(const UnprivilegedScope &) = delete;
    UnprivilegedScope &operator=(const UnprivilegedScope &) = delete;

    // True when permission checks apply inside the scope.
    bool active() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};
