#pragma once
// A per-object debug switch and a framed diagnostic message on standard output while it is on.

#include <QString>
#include <source_location>

class LXDebugModule {
public:
    bool debug() const { return debug_; }
    void set_debug(bool on) { debug_ = on; }

    // Writes an empty line, the caller's location between two runs of ten asterisks, the message,
    // and thirty asterisks, when the switch is on; nothing otherwise. Returns whether it wrote.
    bool log(const QString &message,
             const std::source_location &where = std::source_location::current()) const;

private:
    bool debug_ = false;
};
