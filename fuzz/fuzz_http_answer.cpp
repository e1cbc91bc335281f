// The platform player's HTTP client reading an answer head: libsoup's parser, then the client's
// own rules (HttpAnswer): which body length it trusts, which framing it refuses, where a redirect
// leads. The first byte picks the address that was requested (http or https, a path with or
// without a query), the rest is the answer head as it came off the connection.

// libsoup before Qt: glib names a member "signals".
#include <libsoup/soup.h>

#include "fuzz_support.h"

#include "playback/video/gstreamer/http_answer.h"

namespace {

const char *const kRequested[] = {
    "http://127.0.0.1:8080/khoa-hoc/stream/0123/index.m3u8",
    "https://media.zxrstudy.example/khoa-hoc/stream/0123/seg001.ts?t=abc",
    "http://zxrstudy.example/a/b/c",
    "https://[::1]:8443/",
};

bool named(const QByteArray &name, const char *wanted)
{
    return qstricmp(name.constData(), wanted) == 0;
}

void checkVerdict(const QUrl &requested, const HttpAnswer &answer, const HttpAnswer::Verdict &verdict)
{
    using Kind = HttpAnswer::Verdict::Kind;
    bool hasLength = false;
    bool hasCoding = false;
    for (const auto &[name, value] : answer.fields) {
        hasLength = hasLength || named(name, "Content-Length");
        hasCoding = hasCoding || named(name, "Transfer-Encoding");
    }
    switch (verdict.kind) {
    case Kind::body:
        fuzz::require(answer.status >= 200 && answer.status <= 299, "a body of a status other than 2xx");
        fuzz::require(!(hasLength && hasCoding), "a body framed by a length and a transfer coding at once");
        fuzz::require(!verdict.length || *verdict.length >= 0, "a negative body length");
        // Every length the answer gave is the one trusted.
        for (const auto &[name, value] : answer.fields) {
            if (!named(name, "Content-Length") || answer.status == 204 || answer.status == 205)
                continue;
            for (const QByteArray &item : value.split(','))
                fuzz::require(verdict.length && item.trimmed().toLongLong() == *verdict.length, "a body length other than the answer's");
        }
        break;
    case Kind::redirect: {
        const QUrl &next = verdict.next;
        fuzz::require(next.isValid() && !next.host().isEmpty(), "a redirect to an address without a host");
        fuzz::require(next.scheme() == QLatin1String("http") || next.scheme() == QLatin1String("https"), "a redirect to another scheme");
        fuzz::require(!(requested.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")), "a redirect from https to http");
        fuzz::require(next.userInfo().isEmpty() && !next.hasFragment(), "a redirect keeps credentials or a fragment");
        // What the next hop is sent to is what libsoup can request.
        GUri *uri = g_uri_parse(next.toEncoded().constData(), GUriFlags(SOUP_HTTP_URI_FLAGS), nullptr);
        fuzz::require(uri != nullptr, "a redirect libsoup cannot request");
        g_uri_unref(uri);
        break;
    }
    case Kind::status:
        fuzz::require(answer.status < 200 || answer.status > 299, "a 2xx status failing the request");
        fuzz::require(!verdict.text.isEmpty(), "a status failure without a text");
        break;
    case Kind::refused:
        fuzz::require(!verdict.text.isEmpty(), "a refusal without a text");
        break;
    }
    // Texts go to the log: never the address, which carries the stream's tokens.
    fuzz::require(!verdict.text.contains("stream/0123") && !verdict.text.contains("t=abc"), "a text naming the address");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QUrl requested(QString::fromLatin1(kRequested[data[0] % std::size(kRequested)]));
    // As libsoup's reader hands it over: ending in a NUL of its own.
    const QByteArray head(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    SoupHTTPVersion version = SOUP_HTTP_1_1;
    guint status = 0;
    char *reason = nullptr;
    // libsoup wants the head up to, and without, its blank line, and no NUL before its end.
    if (soup_headers_parse_response(head.constData(), int(head.size()), headers, &version, &status, &reason)) {
        const HttpAnswer answer = HttpAnswer::fromSoup(int(status), headers);
        checkVerdict(requested, answer, answer.judge(requested));
    }
    g_free(reason);
    soup_message_headers_unref(headers);
    return 0;
}
