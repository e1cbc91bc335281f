#include "stream_header_source.h"

#include <gst/gst.h>

namespace {

constexpr char kHeadersContext[] = "zxr.stream-headers";

struct StreamHeaderSource
{
    GstBin parent;
    GstElement *http; // souphttpsrc, owned by the bin
};

struct StreamHeaderSourceClass
{
    GstBinClass parent;
};

void initUriHandler(gpointer iface, gpointer);

} // namespace

// G_DEFINE_TYPE wants these names unqualified.
G_DEFINE_TYPE_WITH_CODE(StreamHeaderSource, stream_header_source, GST_TYPE_BIN,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, initUriHandler))

namespace {

// The headers context of the nearest enclosing element that has one (the pipeline sets it and
// bins hand it to the elements added to them).
GstContext *findEnclosingHeaders(GstElement *element)
{
    GstObject *current = GST_OBJECT(gst_object_ref(element));
    while (current) {
        if (GstContext *context = gst_element_get_context(GST_ELEMENT(current), kHeadersContext)) {
            gst_object_unref(current);
            return context;
        }
        GstObject *parent = gst_object_get_parent(current);
        gst_object_unref(current);
        current = parent;
    }
    return nullptr;
}

GstContext *findHeaders(GstElement *element)
{
    if (GstContext *context = findEnclosingHeaders(element))
        return context;
    // Outside the pipeline's tree (the HLS demuxer refreshes playlists through a downloader of its
    // own), ask for the context: the downloader answers from its demuxer, the player from its
    // pipeline, both synchronously.
    if (GST_OBJECT_PARENT(element) || GST_ELEMENT_BUS(element))
        gst_element_post_message(element, gst_message_new_need_context(GST_OBJECT(element), kHeadersContext));
    return gst_element_get_context(element, kHeadersContext);
}

void applyHeaders(StreamHeaderSource *self)
{
    if (!self->http)
        return;
    GstContext *context = findHeaders(GST_ELEMENT(self));
    if (!context)
        return;
    const GstStructure *headers = gst_context_get_structure(context);
    GstStructure *extra = gst_structure_new_empty("extra-headers");
    for (int i = 0; i < gst_structure_n_fields(headers); ++i) {
        const char *name = gst_structure_nth_field_name(headers, i);
        const char *value = gst_structure_get_string(headers, name);
        if (!value)
            continue;
        // souphttpsrc sends its own User-Agent and drops a Cookie given as an extra header; both
        // have properties of their own.
        if (g_ascii_strcasecmp(name, "User-Agent") == 0) {
            g_object_set(self->http, "user-agent", value, nullptr);
        } else if (g_ascii_strcasecmp(name, "Cookie") == 0) {
            const gchar *cookies[] = {value, nullptr};
            g_object_set(self->http, "cookies", cookies, nullptr);
        } else {
            gst_structure_set(extra, name, G_TYPE_STRING, value, nullptr);
        }
    }
    g_object_set(self->http, "extra-headers", extra, nullptr);
    gst_structure_free(extra);
    gst_context_unref(context);
}

GstStateChangeReturn changeState(GstElement *element, GstStateChange transition)
{
    auto *self = reinterpret_cast<StreamHeaderSource *>(element);
    if (transition == GST_STATE_CHANGE_NULL_TO_READY) {
        if (!self->http) {
            GST_ELEMENT_ERROR(element, CORE, MISSING_PLUGIN, ("GStreamer element souphttpsrc is missing"), (nullptr));
            return GST_STATE_CHANGE_FAILURE;
        }
        applyHeaders(self);
    }
    return GST_ELEMENT_CLASS(stream_header_source_parent_class)->change_state(element, transition);
}

GstURIType uriType(GType)
{
    return GST_URI_SRC;
}

const gchar *const *uriProtocols(GType)
{
    static const gchar *protocols[] = {"http", "https", nullptr};
    return protocols;
}

gchar *getUri(GstURIHandler *handler)
{
    auto *self = reinterpret_cast<StreamHeaderSource *>(handler);
    gchar *uri = nullptr;
    if (self->http)
        g_object_get(self->http, "location", &uri, nullptr);
    return uri;
}

gboolean setUri(GstURIHandler *handler, const gchar *uri, GError **error)
{
    auto *self = reinterpret_cast<StreamHeaderSource *>(handler);
    if (!self->http) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_UNSUPPORTED_PROTOCOL, "GStreamer element souphttpsrc is missing");
        return false;
    }
    // The demuxer reuses one source for every segment; the headers are the pipeline's throughout.
    applyHeaders(self);
    return gst_uri_handler_set_uri(GST_URI_HANDLER(self->http), uri, error);
}

void initUriHandler(gpointer iface, gpointer)
{
    auto *handler = static_cast<GstURIHandlerInterface *>(iface);
    handler->get_type = uriType;
    handler->get_protocols = uriProtocols;
    handler->get_uri = getUri;
    handler->set_uri = setUri;
}

} // namespace

static void stream_header_source_init(StreamHeaderSource *self)
{
    self->http = gst_element_factory_make("souphttpsrc", nullptr);
    if (!self->http)
        return;
    g_object_set(self->http, "keep-alive", TRUE, nullptr);
    gst_bin_add(GST_BIN(self), self->http);
    GstPad *target = gst_element_get_static_pad(self->http, "src");
    gst_element_add_pad(GST_ELEMENT(self), gst_ghost_pad_new("src", target));
    gst_object_unref(target);
}

static void stream_header_source_class_init(StreamHeaderSourceClass *klass)
{
    static GstStaticPadTemplate source = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    GstElementClass *element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &source);
    gst_element_class_set_static_metadata(element, "Stream header HTTP source", "Source/Network",
                                          "HTTP source that sends the stream headers of its pipeline", "ZXR Study");
    element->change_state = changeState;
}

void registerStreamHeaderSource()
{
    static const bool registered = [] {
        // Above souphttpsrc (primary), so playbin and the HLS demuxer both pick this one.
        return gst_element_register(nullptr, "zxrstreamsrc", GST_RANK_PRIMARY + 100, stream_header_source_get_type());
    }();
    Q_UNUSED(registered);
}

bool answerStreamHeadersRequest(GstElement *pipeline, GstMessage *message)
{
    const gchar *type = nullptr;
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_NEED_CONTEXT || !gst_message_parse_context_type(message, &type)
        || g_strcmp0(type, kHeadersContext) != 0 || !GST_IS_ELEMENT(GST_MESSAGE_SRC(message)))
        return false;
    if (GstContext *context = gst_element_get_context(pipeline, kHeadersContext)) {
        gst_element_set_context(GST_ELEMENT(GST_MESSAGE_SRC(message)), context);
        gst_context_unref(context);
    }
    return true;
}

void setStreamHeaders(GstElement *pipeline, const StreamHeaders &headers)
{
    GstContext *context = gst_context_new(kHeadersContext, TRUE);
    GstStructure *fields = gst_context_writable_structure(context);
    for (const auto &[name, value] : headers)
        gst_structure_set(fields, name.toUtf8().constData(), G_TYPE_STRING, value.toUtf8().constData(), nullptr);
    gst_element_set_context(pipeline, context);
    gst_context_unref(context);
}
