#pragma once

class ServiceRegistry;

// The backend rows of the service table (10, 14, 19, 22). They need ApiSettings (4) and the
// cookie jar (2), which the caller registers: the app from its configuration, tests against the
// fake service.
void registerBackendServices(ServiceRegistry &registry);
