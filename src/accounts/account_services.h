#pragma once

#include "session_guard.h"

#include <chrono>

class ServiceRegistry;

// The account rows of the service table (6, 7, 8, 25, 26, 28). They need the preference store
// (1), the secure store and the backend rows, which the caller registers; the session check
// interval is injectable so tests need not wait the real 12 s.
void registerAccountServices(ServiceRegistry &registry,
                             std::chrono::milliseconds guardInterval = SessionGuard::kDefaultInterval);
