#pragma once

#include "playback/video/stream_headers.h"
#include <QString>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// GStreamer's HLS demuxer fetches each segment through an HTTP source of its own and resets
// that source's extra headers to its own Referer, and nobody gives it our Cookie or User-Agent.
// So the platform player registers an HTTP source of its own that outranks the stock one: it
// takes the stream headers from the pipeline it sits in and offers no "extra-headers" property
// for the demuxer to overwrite. Every request of the playlist and of each segment then carries
// the headers its own address is due (StreamHeaders::forRequest), redirect hops included. It
// speaks HTTP through libsoup directly (HttpFetch), synchronously on its streaming thread, one
// session per pipeline, rather than through souphttpsrc, whose session thread in Debian 12
// (libsoup 3.2) now and then crashes when a seek stops a segment download.

// Registers the source once per process (after gst_init).
void registerStreamHeaderSource();

// The headers every HTTP request made inside pipeline decides its own from, and a new HTTP session
// (proxies read now) that all those requests share. Set before the pipeline starts.
void setStreamHeaders(GstElement *pipeline, const StreamHeaders &headers);

// Answers a source's request for the headers (a need-context message on the pipeline's bus);
// true when the message was that request. Call from the bus's synchronous handler.
bool answerStreamHeadersRequest(GstElement *pipeline, GstMessage *message);
