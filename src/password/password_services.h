#pragma once

class ServiceRegistry;

// The password rows of the service table (15, 18, 24, 29). They need the preference store, the
// secure store and the API client (10), which the caller registers.
void registerPasswordServices(ServiceRegistry &registry);
