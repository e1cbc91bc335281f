#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// A request libmpv sends the media relay: only what the relay acts on.
struct RelayRequest {
    QByteArray method;
    QByteArray target; // the request line's path and query, as sent
    QByteArray range;  // the Range header, passed on to the media host
};

// Where a relay address leads: the stream whose headers apply and the media address.
struct RelayRoute {
    QByteArray streamId;
    QUrl upstream;
};

// The longest request head the relay reads; libmpv's are a few hundred bytes.
inline constexpr qsizetype kRelayRequestHeadLimit = 16 * 1024;

// Parses a request head (without its closing blank line); nothing when it is not an HTTP/1.x
// request line followed by header lines.
std::optional<RelayRequest> parseRelayRequest(const QByteArray &head);

// "/<stream id>/<scheme>/<authority>/<path>?<query>": relative references of a playlist served
// from such a path resolve to the same host's relay path.
QByteArray relayPath(const QByteArray &streamId, const QUrl &upstream);
// The route of a relay path; nothing for a path the relay did not make, or one that names
// anything but an http or https address.
std::optional<RelayRoute> parseRelayPath(const QByteArray &target);
