// GStreamer and libsoup before Qt: glib names a member "signals".
#include <gst/base/gstpushsrc.h>
#include <gst/gst.h>
#include <libsoup/soup.h>

#include "http_fetch.h"
#include "http_session.h"
#include "stream_header_source.h"

namespace {

constexpr char kHeadersContext[] = "zxr.stream-headers";
// Bytes asked of the connection per buffer; a read returns what has arrived, up to this.
constexpr guint kBlockSize = 64 * 1024;

struct StreamHeaderSource
{
    GstPushSrc parent;
    // Made at start, on the session of the pipeline (so every request of a player shares its
    // connections), and kept while that stays the same.
    HttpFetch *fetch;
    // Under the object lock: set by the demuxer's thread, read by the streaming thread and by
    // queries from downstream.
    gchar *location;
    gchar *redirected; // where the answer came from, when a redirect moved it
    // Streaming thread only (and start/stop, which run while it is stopped).
    StreamHeaders *headers;
    bool opened;
    guint64 offset;
};

struct StreamHeaderSourceClass
{
    GstPushSrcClass parent;
};

void initUriHandler(gpointer iface, gpointer);

} // namespace

// G_DEFINE_TYPE wants these names unqualified.
G_DEFINE_TYPE_WITH_CODE(StreamHeaderSource, stream_header_source, GST_TYPE_PUSH_SRC,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER, initUriHandler))

namespace {

StreamHeaderSource *self(gpointer object)
{
    return reinterpret_cast<StreamHeaderSource *>(object);
}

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

// The stream headers and the HTTP session (a new reference, or null) of the pipeline.
SoupSession *readHeaders(GstElement *element, StreamHeaders &headers)
{
    headers = {};
    SoupSession *session = nullptr;
    if (GstContext *context = findHeaders(element)) {
        const GstStructure *fields = gst_context_get_structure(context);
        headers.referer = QString::fromUtf8(gst_structure_get_string(fields, "referer"));
        headers.userAgent = QString::fromUtf8(gst_structure_get_string(fields, "user-agent"));
        headers.cookies = QNetworkCookie::parseCookies(QByteArray(gst_structure_get_string(fields, "cookies")));
        gst_structure_get(fields, "session", SOUP_TYPE_SESSION, &session, nullptr);
        gst_context_unref(context);
    }
    return session;
}

gboolean start(GstBaseSrc *base)
{
    StreamHeaderSource *source = self(base);
    // The demuxer reuses one source for every segment: the headers are read again each time.
    SoupSession *session = readHeaders(GST_ELEMENT(base), *source->headers);
    // Outside a player's pipeline, a session of the source's own, kept from one request to the next.
    if (!session && !source->fetch)
        session = newHttpSession();
    if (session && (!source->fetch || source->fetch->session() != session)) {
        delete source->fetch;
        source->fetch = new HttpFetch(session);
    }
    if (session)
        g_object_unref(session);
    // A cancel left from the last stop must not end the next request (streaming is stopped here).
    source->fetch->resetCancel();
    source->opened = false;
    source->offset = 0;
    return TRUE;
}

gboolean stop(GstBaseSrc *base)
{
    StreamHeaderSource *source = self(base);
    if (source->fetch)
        source->fetch->finish();
    source->opened = false;
    return TRUE;
}

gboolean unlock(GstBaseSrc *base)
{
    if (HttpFetch *fetch = self(base)->fetch)
        fetch->cancel();
    return TRUE;
}

gboolean unlockStop(GstBaseSrc *base)
{
    if (HttpFetch *fetch = self(base)->fetch)
        fetch->resetCancel();
    return TRUE;
}

gboolean isSeekable(GstBaseSrc *)
{
    return FALSE;
}

// Posts the failure as an element error (the status in its details, as HTTP sources do, and
// never the address, which carries the stream's tokens) and says how streaming ends.
GstFlowReturn reportFailure(StreamHeaderSource *source)
{
    const HttpFetch::Failure &failure = source->fetch->failure();
    const char *text = failure.text.constData();
    switch (failure.kind) {
    case HttpFetch::Failure::Kind::cancelled:
        return GST_FLOW_FLUSHING;
    case HttpFetch::Failure::Kind::status: {
        const auto status = guint(failure.status);
        if (status == 401 || status == 403) {
            GST_ELEMENT_ERROR_WITH_DETAILS(source, RESOURCE, NOT_AUTHORIZED, ("%s", text), ("HTTP status %u", status),
                                           ("http-status-code", G_TYPE_UINT, status, nullptr));
        } else if (status == 404 || status == 410) {
            GST_ELEMENT_ERROR_WITH_DETAILS(source, RESOURCE, NOT_FOUND, ("%s", text), ("HTTP status %u", status),
                                           ("http-status-code", G_TYPE_UINT, status, nullptr));
        } else {
            GST_ELEMENT_ERROR_WITH_DETAILS(source, RESOURCE, READ, ("%s", text), ("HTTP status %u", status),
                                           ("http-status-code", G_TYPE_UINT, status, nullptr));
        }
        break;
    }
    case HttpFetch::Failure::Kind::connect:
    case HttpFetch::Failure::Kind::request:
        GST_ELEMENT_ERROR(source, RESOURCE, OPEN_READ, ("%s", text), (nullptr));
        break;
    default:
        GST_ELEMENT_ERROR(source, RESOURCE, READ, ("%s", text), (nullptr));
        break;
    }
    return GST_FLOW_ERROR;
}

GstFlowReturn openRequest(StreamHeaderSource *source)
{
    GST_OBJECT_LOCK(source);
    const QUrl url = QUrl::fromEncoded(QByteArray(source->location ? source->location : ""));
    GST_OBJECT_UNLOCK(source);
    // Each request, and each redirect it meets, gets the cookies and the Referer its own address
    // is due.
    const StreamHeaders &headers = *source->headers;
    if (!source->fetch->open(url, [&headers](const QUrl &address) { return headers.forRequest(address); }))
        return reportFailure(source);
    source->opened = true;
    const QUrl answered = source->fetch->finalUrl();
    GST_OBJECT_LOCK(source);
    g_free(source->redirected);
    source->redirected = answered == url ? nullptr : g_strdup(answered.toEncoded().constData());
    GST_OBJECT_UNLOCK(source);
    if (const auto length = source->fetch->length()) {
        GstBaseSrc *base = GST_BASE_SRC(source);
        GST_OBJECT_LOCK(source);
        base->segment.duration = *length;
        GST_OBJECT_UNLOCK(source);
    }
    return GST_FLOW_OK;
}

GstFlowReturn create(GstPushSrc *push, GstBuffer **out)
{
    StreamHeaderSource *source = self(push);
    if (!source->opened) {
        if (const GstFlowReturn opened = openRequest(source); opened != GST_FLOW_OK)
            return opened;
    }
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, kBlockSize, nullptr);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        gst_buffer_unref(buffer);
        return GST_FLOW_ERROR;
    }
    const qint64 count = source->fetch->read(reinterpret_cast<char *>(map.data), qint64(map.size));
    gst_buffer_unmap(buffer, &map);
    if (count <= 0) {
        gst_buffer_unref(buffer);
        return count == 0 ? GST_FLOW_EOS : reportFailure(source);
    }
    gst_buffer_set_size(buffer, count);
    GST_BUFFER_OFFSET(buffer) = source->offset;
    source->offset += guint64(count);
    GST_BUFFER_OFFSET_END(buffer) = source->offset;
    *out = buffer;
    return GST_FLOW_OK;
}

// The HLS demuxer resolves the playlist's relative segment addresses against the address that
// answered, redirects included.
gboolean query(GstBaseSrc *base, GstQuery *query)
{
    if (GST_QUERY_TYPE(query) != GST_QUERY_URI)
        return GST_BASE_SRC_CLASS(stream_header_source_parent_class)->query(base, query);
    StreamHeaderSource *source = self(base);
    GST_OBJECT_LOCK(source);
    gst_query_set_uri(query, source->location);
    if (source->redirected) {
        gst_query_set_uri_redirection(query, source->redirected);
        gst_query_set_uri_redirection_permanent(query, FALSE);
    }
    GST_OBJECT_UNLOCK(source);
    return TRUE;
}

void finalize(GObject *object)
{
    StreamHeaderSource *source = self(object);
    delete source->fetch;
    delete source->headers;
    g_free(source->location);
    g_free(source->redirected);
    G_OBJECT_CLASS(stream_header_source_parent_class)->finalize(object);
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
    StreamHeaderSource *source = self(handler);
    GST_OBJECT_LOCK(source);
    gchar *uri = g_strdup(source->location);
    GST_OBJECT_UNLOCK(source);
    return uri;
}

gboolean setUri(GstURIHandler *handler, const gchar *uri, GError **error)
{
    const QUrl url = QUrl::fromEncoded(QByteArray(uri ? uri : ""));
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_URI, "not an http or https address");
        return FALSE;
    }
    StreamHeaderSource *source = self(handler);
    GST_OBJECT_LOCK(source);
    g_free(source->location);
    source->location = g_strdup(uri);
    g_free(source->redirected);
    source->redirected = nullptr;
    GST_OBJECT_UNLOCK(source);
    return TRUE;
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

static void stream_header_source_init(StreamHeaderSource *source)
{
    source->fetch = nullptr;
    source->headers = new StreamHeaders;
    source->location = nullptr;
    source->redirected = nullptr;
    source->opened = false;
    source->offset = 0;
    gst_base_src_set_blocksize(GST_BASE_SRC(source), kBlockSize);
}

static void stream_header_source_class_init(StreamHeaderSourceClass *klass)
{
    static GstStaticPadTemplate output = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GstElementClass *element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &output);
    gst_element_class_set_static_metadata(element, "Stream header HTTP source", "Source/Network",
                                          "HTTP source that sends the stream headers of its pipeline", "ZXR Study");
    GstBaseSrcClass *base = GST_BASE_SRC_CLASS(klass);
    base->start = start;
    base->stop = stop;
    base->unlock = unlock;
    base->unlock_stop = unlockStop;
    base->is_seekable = isSeekable;
    base->query = query;
    GST_PUSH_SRC_CLASS(klass)->create = create;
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
    // One session for the player: the playlist's and the segments' requests share its connections.
    SoupSession *session = newHttpSession();
    GstContext *context = gst_context_new(kHeadersContext, TRUE);
    GstStructure *fields = gst_context_writable_structure(context);
    // Cookies keep their domain, path, Secure flag and expiry: a request matches them itself.
    QByteArray cookies;
    for (const QNetworkCookie &cookie : headers.cookies)
        cookies += cookie.toRawForm(QNetworkCookie::Full) + '\n';
    gst_structure_set(fields, "referer", G_TYPE_STRING, headers.referer.toUtf8().constData(), "user-agent", G_TYPE_STRING,
                      headers.userAgent.toUtf8().constData(), "cookies", G_TYPE_STRING, cookies.constData(), "session",
                      SOUP_TYPE_SESSION, session, nullptr);
    g_object_unref(session);
    gst_element_set_context(pipeline, context);
    gst_context_unref(context);
}
