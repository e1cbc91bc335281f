#pragma once

class ServiceRegistry;

// The update rows of the service table: the app version, the desktop updater and its bridge, the
// mobile update API and service.
void registerUpdateServices(ServiceRegistry &registry);
