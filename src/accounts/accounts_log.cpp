/*
 * Defines the log category that the accounts sources write to.
 */
#include "accounts_log.h"

Q_LOGGING_CATEGORY(lcAccounts, "zxr.accounts")
