#pragma once

#include <QLoggingCategory>

// Developer log of the accounts subsystem.
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)
