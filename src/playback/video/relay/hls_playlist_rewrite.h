#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

// Rewrites every address an HLS playlist names (its URI lines and the URI="…" attributes of its
// tags), resolved against the playlist's own address, through `map`. Lines keep their order and
// their other bytes; a line that is neither a tag nor an address stays as it is.
QByteArray rewriteHlsPlaylist(const QByteArray &playlist, const QUrl &base, const std::function<QByteArray(const QUrl &)> &map);

// Whether an answer is an HLS playlist: by its media type, else by its first bytes.
bool looksLikeHlsPlaylist(const QByteArray &contentType, const QByteArray &firstBytes);
