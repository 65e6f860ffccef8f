/*
 * Defines the "kestro" logging category, which Qt's logging rules can filter by name.
 */
#include "modules/kestro_logging.hpp"

Q_LOGGING_CATEGORY(kestroLog, "kestro")
