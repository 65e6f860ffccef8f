#pragma once
// Diagnostics of the program's own code (see platform/foundation/logging.hpp).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(kestroLog)
