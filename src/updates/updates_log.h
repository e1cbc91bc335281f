#pragma once

#include <QLoggingCategory>

// Developer log of the update services.
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)
