#pragma once

class ServiceRegistry;

// The playback rows of the service table (12, 13, 30, 31). They need the preference store,
// ApiSettings, the playback policy (5) and the backend, account and course rows, which the caller
// registers.
void registerPlaybackServices(ServiceRegistry &registry);
