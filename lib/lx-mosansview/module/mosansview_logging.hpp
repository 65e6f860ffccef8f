#pragma once
// Diagnostics of the settings model and the view toolkit (see platform/foundation/logging.hpp).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(mosansviewLog)
