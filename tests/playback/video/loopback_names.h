#pragma once

// GIO's name lookups answer every name under ".zxr.test" with 127.0.0.1, so that a test can
// reach loopback servers by host names (sub-domains, a proxy's no_proxy list) as the player
// would reach the service's hosts. Other names go to the resolver that was the default before.
// Libraries that connect through GIO (libsoup) follow it; installed once per process.

// GIO before Qt: glib names a member "signals".
#include <gio/gio.h>

namespace loopback_names {

struct TestLoopbackResolver
{
    GResolver parent;
};

struct TestLoopbackResolverClass
{
    GResolverClass parent;
};

inline GResolver *&previous()
{
    static GResolver *resolver = nullptr;
    return resolver;
}

inline bool isOurs(const gchar *hostname)
{
    return g_str_has_suffix(hostname, ".zxr.test");
}

inline GList *loopback(GResolverNameLookupFlags flags, GError **error)
{
    if (flags & G_RESOLVER_NAME_LOOKUP_FLAGS_IPV6_ONLY) {
        g_set_error_literal(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "no IPv6 address");
        return nullptr;
    }
    return g_list_append(nullptr, g_inet_address_new_from_string("127.0.0.1"));
}

inline GList *lookupWithFlags(GResolver *, const gchar *hostname, GResolverNameLookupFlags flags, GCancellable *cancellable, GError **error)
{
    if (isOurs(hostname))
        return loopback(flags, error);
    return g_resolver_lookup_by_name_with_flags(previous(), hostname, flags, cancellable, error);
}

inline GList *lookup(GResolver *resolver, const gchar *hostname, GCancellable *cancellable, GError **error)
{
    return lookupWithFlags(resolver, hostname, G_RESOLVER_NAME_LOOKUP_FLAGS_DEFAULT, cancellable, error);
}

inline void lookupWithFlagsAsync(GResolver *resolver, const gchar *hostname, GResolverNameLookupFlags flags, GCancellable *cancellable,
                                 GAsyncReadyCallback callback, gpointer data)
{
    GTask *task = g_task_new(resolver, cancellable, callback, data);
    GError *error = nullptr;
    // Blocking on the caller's thread is fine for a loopback test.
    if (GList *addresses = lookupWithFlags(resolver, hostname, flags, cancellable, &error))
        g_task_return_pointer(task, addresses, GDestroyNotify(g_resolver_free_addresses));
    else
        g_task_return_error(task, error);
    g_object_unref(task);
}

inline void lookupAsync(GResolver *resolver, const gchar *hostname, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer data)
{
    lookupWithFlagsAsync(resolver, hostname, G_RESOLVER_NAME_LOOKUP_FLAGS_DEFAULT, cancellable, callback, data);
}

inline GList *lookupFinish(GResolver *, GAsyncResult *result, GError **error)
{
    return static_cast<GList *>(g_task_propagate_pointer(G_TASK(result), error));
}

G_DEFINE_TYPE(TestLoopbackResolver, test_loopback_resolver, G_TYPE_RESOLVER)

static void test_loopback_resolver_init(TestLoopbackResolver *) {}

static void test_loopback_resolver_class_init(TestLoopbackResolverClass *klass)
{
    GResolverClass *base = G_RESOLVER_CLASS(klass);
    base->lookup_by_name = lookup;
    base->lookup_by_name_async = lookupAsync;
    base->lookup_by_name_finish = lookupFinish;
    base->lookup_by_name_with_flags = lookupWithFlags;
    base->lookup_by_name_with_flags_async = lookupWithFlagsAsync;
    base->lookup_by_name_with_flags_finish = lookupFinish;
}

inline void install()
{
    if (previous())
        return;
    previous() = g_resolver_get_default();
    GResolver *ours = G_RESOLVER(g_object_new(test_loopback_resolver_get_type(), nullptr));
    g_resolver_set_default(ours);
    g_object_unref(ours);
}

} // namespace loopback_names
