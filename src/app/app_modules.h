#pragma once

// What the app takes from each subsystem beyond its services: the routes each one registers and
// the page for a route nobody registered. The QML modules themselves register their types when
// first imported. Call once, after the services are configured and before QML loads.
void registerAppModules();
