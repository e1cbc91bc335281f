// GIO and libsoup before Qt: glib names a member "signals".
#include <libsoup/soup.h>

#include "http_session.h"

#include <QList>

namespace {

QByteArray firstSet(const std::function<QByteArray(const char *)> &variable, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (const QByteArray value = variable(name).trimmed(); !value.isEmpty())
            return value;
    }
    return {};
}

// "host:port" alone means an HTTP proxy.
QByteArray proxyUri(QByteArray value)
{
    if (!value.isEmpty() && !value.contains("://"))
        value.prepend("http://");
    return value;
}

} // namespace

GProxyResolver *proxyResolverFromEnvironment(const std::function<QByteArray(const char *)> &variable)
{
    // Upper-case HTTP_PROXY is left alone, as curl leaves it: a CGI server sets it from a
    // request's "Proxy:" header.
    const QByteArray http = proxyUri(firstSet(variable, {"http_proxy"}));
    const QByteArray https = proxyUri(firstSet(variable, {"https_proxy", "HTTPS_PROXY"}));
    if (http.isEmpty() && https.isEmpty())
        return nullptr;
    QList<QByteArray> ignored;
    bool ignoreAll = false;
    for (QByteArray entry : firstSet(variable, {"no_proxy", "NO_PROXY"}).split(',')) {
        entry = entry.trimmed();
        if (entry == "*")
            ignoreAll = true;
        else if (!entry.isEmpty())
            ignored.append(entry);
    }
    if (ignoreAll)
        return G_PROXY_RESOLVER(g_simple_proxy_resolver_new(nullptr, nullptr));
    // Loopback always goes direct, as on the app's other channels.
    ignored << "localhost" << "127.0.0.0/8" << "::1";
    // GSimpleProxyResolver matches "example.com", ".example.com" and "*.example.com" alike: the
    // host and every host below it; addresses and CIDR ranges too.
    QList<const char *> hosts;
    for (const QByteArray &entry : std::as_const(ignored))
        hosts.append(entry.constData());
    hosts.append(nullptr);
    GProxyResolver *resolver = g_simple_proxy_resolver_new(nullptr, const_cast<gchar **>(hosts.data()));
    if (!http.isEmpty())
        g_simple_proxy_resolver_set_uri_proxy(G_SIMPLE_PROXY_RESOLVER(resolver), "http", http.constData());
    if (!https.isEmpty())
        g_simple_proxy_resolver_set_uri_proxy(G_SIMPLE_PROXY_RESOLVER(resolver), "https", https.constData());
    return resolver;
}

SoupSession *newHttpSession(const HttpSessionOptions &options)
{
    GProxyResolver *resolver = options.proxyResolver ? G_PROXY_RESOLVER(g_object_ref(options.proxyResolver))
                                                     : proxyResolverFromEnvironment([](const char *name) { return qgetenv(name); });
    // A server asking for a client certificate gets none at once. libsoup's own interaction would
    // ask for one on the context the request was sent from, which nobody runs while the request
    // blocks: the handshake would wait for ever.
    GTlsInteraction *interaction = G_TLS_INTERACTION(g_object_new(G_TYPE_TLS_INTERACTION, nullptr));
    // Without "proxy-resolver" the session takes GIO's default: GNOME's settings on a GNOME
    // desktop, libproxy elsewhere.
    SoupSession *session =
        resolver ? soup_session_new_with_options("timeout", guint(options.inactivityLimit.count()), "tls-interaction", interaction,
                                                 "proxy-resolver", resolver, nullptr)
                 : soup_session_new_with_options("timeout", guint(options.inactivityLimit.count()), "tls-interaction", interaction, nullptr);
    g_object_unref(interaction);
    if (resolver)
        g_object_unref(resolver);
    // Segments are counted in bytes as they come; a decoder would change both.
    soup_session_remove_feature_by_type(session, SOUP_TYPE_CONTENT_DECODER);
    return session;
}
