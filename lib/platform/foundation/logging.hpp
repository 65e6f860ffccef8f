#pragma once
// Diagnostics of the platform layer, and the message handlers a program installs at start-up.
//
// Library code never writes to standard output itself: it logs through its layer's category
// (qCWarning(platformLog) …), and the program decides where a message goes. A desktop program
// prints each message as one plain line on standard output; a developer tool prints on
// standard error, so that its standard output holds nothing but its data.

#include <QLoggingCategory>

#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(platformLog)

namespace platform {

// Installs a handler that writes every message as one plain line (no level, no category, no
// time stamp; inner line breaks kept) to the given stream and flushes it. Debug messages are
// written too, so a switched-on debug module shows its output.
void installPlainMessageHandler(std::FILE *stream);

}  // namespace platform
