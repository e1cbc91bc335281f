#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>

typedef struct _SoupSession SoupSession;
typedef struct _GProxyResolver GProxyResolver;

// The libsoup session one player's requests share: its connection pool keeps one connection per
// host across the playlist and every segment. Configured completely here, before any request, as
// libsoup wants of a session that several threads send through. It adds nothing to a request of
// its own (no cookie jar, no content decoding, no User-Agent): the stream headers decide those.
struct HttpSessionOptions
{
    // No byte for this long while connecting, sending or reading fails the request.
    std::chrono::seconds inactivityLimit{15};
    // Null: the proxies the environment names (proxyResolverFromEnvironment), else the desktop's
    // (GIO's default resolver).
    GProxyResolver *proxyResolver = nullptr;
};

// A new reference.
SoupSession *newHttpSession(const HttpSessionOptions &options = {});

// The proxies that http_proxy / https_proxy / no_proxy name, read through `variable`, the way curl
// and Qt read them: a no_proxy entry matches its host and every host below it, "*" matches all;
// loopback addresses always go direct. Null (a new reference otherwise) when neither proxy
// variable is set, so the desktop decides.
GProxyResolver *proxyResolverFromEnvironment(const std::function<QByteArray(const char *)> &variable);
