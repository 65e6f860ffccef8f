/*
 * Defines the category object behind kestroLog(), which logging filter rules address as "kestro".
 */
#include "base/kestro_logging.hpp"

Q_LOGGING_CATEGORY(kestroLog, "kestro")
