// What the video relay reads from outside: playlists from the media host, and request heads and
// addresses from whatever connects to it on loopback.

#include "fuzz_support.h"

#include "backend/media_headers.h"
#include "playback/video/relay/hls_playlist_rewrite.h"
#include "playback/video/relay/relay_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl base(QStringLiteral("https://zxrstudy.example/khoa-hoc/stream/0123456789abcdef0123456789abcdef/v.m3u8"));

    qsizetype mapped = 0;
    const QByteArray rewritten = rewriteHlsPlaylist(bytes, base, [&](const QUrl &url) {
        ++mapped;
        // Every address the relay serves must lead back to the one it stands for.
        const QByteArray path = relayPath("0011", url);
        if (const std::optional<RelayRoute> route = parseRelayPath(path))
            fuzz::require(route->streamId == "0011", "relay path lost its stream");
        return QByteArray("R");
    });
    fuzz::require(rewritten.count('\n') == bytes.count('\n'), "playlist lines added or lost");
    fuzz::require(mapped <= bytes.count('\n') + bytes.count("URI=\"") + 1, "more addresses than lines and attributes");
    looksLikeHlsPlaylist(bytes.left(64), bytes);

    if (const std::optional<RelayRequest> request = parseRelayRequest(bytes)) {
        fuzz::require(request->target.startsWith('/'), "request target outside the relay");
        if (const std::optional<RelayRoute> route = parseRelayPath(request->target)) {
            const QString scheme = route->upstream.scheme();
            fuzz::require(scheme == QLatin1String("http") || scheme == QLatin1String("https"), "relay reaches another scheme");
            fuzz::require(!route->upstream.host().isEmpty() && route->upstream.userInfo().isEmpty(), "relay address shape");
            // The headers it would send stay single lines whatever the address.
            MediaHeaders headers{{}, QString::fromUtf8(bytes.left(80)).remove(u'\r').remove(u'\n'), QStringLiteral("UA")};
            for (const auto &[name, value] : headers.forRequest(route->upstream))
                fuzz::require(!value.contains('\n') && !value.contains('\r'), "header value breaks its line");
        }
    }
    return 0;
}
