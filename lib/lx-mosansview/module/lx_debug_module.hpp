#pragma once
// A per-object debug switch and a framed diagnostic message while it is on, logged as one debug
// message of mosansviewLog (the program prints it on standard output).

#include <QString>
#include <source_location>

class LXDebugModule {
public:
    bool debug() const { return debug_; }
    void set_debug(bool on) { debug_ = on; }

    // Logs an empty line, the caller's location between two runs of ten asterisks, the message,
    // and thirty asterisks, each on a line of its own, as one message when the switch is on;
    // nothing otherwise. Returns whether it logged.
    bool log(const QString &message, const std::source_location &where = std::source_location::current()) const;

private:
    bool debug_ = false;
};
