/*
 * Defines the logging category that the header declares, once for all users.
 */
#include "mosansview/module/mosansview_logging.hpp"

Q_LOGGING_CATEGORY(mosansviewLog, "mosansview")
