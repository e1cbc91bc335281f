#pragma once

// Every channel of the app (the API, the web site, the video relay) goes through the proxy the
// system names, as a browser does: http_proxy, https_proxy and no_proxy, or the desktop's own
// proxy settings, read through libproxy per request. Loopback addresses always go direct.
// Idempotent and thread-safe; each channel calls it before its first request.
void useSystemProxies();
