/*
 * Defines the category by whose name update messages can be filtered.
 */
#include "updates_log.h"

Q_LOGGING_CATEGORY(lcUpdates, "zxr.updates")
