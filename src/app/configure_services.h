#pragma once

#include <QCoroTask>

// Performs every registration of the service table; completes when the awaited singletons
// (preference store, cookie jar) exist.
QCoro::Task<> configureServices();
