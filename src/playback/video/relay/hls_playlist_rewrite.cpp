/*
 * Rewrites the addresses in an HLS playlist through a caller's mapping function and recognises
 * such playlists. Each line is either a tag, whose URI attributes are rewritten, or an address,
 * which is mapped as a whole; blank lines are copied. Line endings are kept as they were,
 * including a missing one at the end.
 */
#include "hls_playlist_rewrite.h"

#include <QList>

namespace {

QByteArray mapped(const QByteArray &reference, const QUrl &base, const std::function<QByteArray(const QUrl &)> &map)
{
    // Relative references are resolved against the base first, so map receives a full address
    // whenever the base is one.
    return map(base.resolved(QUrl::fromEncoded(reference.trimmed())));
}

// The tag line with the value of each URI="…" attribute rewritten.
QByteArray rewriteTag(const QByteArray &line, const QUrl &base, const std::function<QByteArray(const QUrl &)> &map)
{
    // In a line such as #EXT-X-KEY:METHOD=AES-128,URI="k.bin" the match follows a comma, so k.bin
    // is mapped. In X-ASSET-URI="a" it follows a hyphen, so the value is copied unchanged.
    static const QByteArray key = "URI=\"";
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at = line.indexOf(key); at >= 0; at = line.indexOf(key, from)) {
        // An attribute starts the attribute list or follows a comma; anything else (a longer
        // name ending in URI) is not this attribute.
        const char before = at > 0 ? line.at(at - 1) : ':';
        const qsizetype valueStart = at + key.size();
        const qsizetype valueEnd = line.indexOf('"', valueStart);
        // Without a closing quote the rest of the line is copied as it stands.
        if (valueEnd < 0)
            break;
        out += line.mid(from, valueStart - from);
        if (before == ':' || before == ',')
            out += mapped(line.mid(valueStart, valueEnd - valueStart), base, map);
        else
            out += line.mid(valueStart, valueEnd - valueStart);
        // Points at the closing quote, which is then copied along with the next piece or the tail.
        from = valueEnd;
    }
    out += line.mid(from);
    return out;
}

} // namespace

QByteArray rewriteHlsPlaylist(const QByteArray &playlist, const QUrl &base, const std::function<QByteArray(const QUrl &)> &map)
{
    QByteArray out;
    // Room for mapped addresses that are longer than the originals; the array still grows if this
    // is too little.
    out.reserve(playlist.size() + playlist.size() / 2);
    qsizetype start = 0;
    while (start < playlist.size()) {
        qsizetype end = playlist.indexOf('\n', start);
        const bool lastLine = end < 0;
        if (lastLine)
            end = playlist.size();
        QByteArray line = playlist.mid(start, end - start);
        // Taken off so that it does not end up in an address, and put back after the line.
        const bool carriageReturn = line.endsWith('\r');
        if (carriageReturn)
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('#'))
            out += rewriteTag(line, base, map);
        else if (!trimmed.isEmpty())
            out += mapped(trimmed, base, map);
        else
            out += line;
        if (carriageReturn)
            out += '\r';
        if (!lastLine)
            out += '\n';
        // After a last line without a newline this lands past the end and stops the loop.
        start = end + 1;
    }
    return out;
}

bool looksLikeHlsPlaylist(const QByteArray &contentType, const QByteArray &firstBytes)
{
    // Parameters after a semicolon and letter case are ignored, so "Audio/MpegURL; charset=utf-8"
    // matches.
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    if (type == "application/vnd.apple.mpegurl" || type == "application/x-mpegurl" || type == "audio/mpegurl"
        || type == "audio/x-mpegurl")
        return true;
    // Other content types are judged by the opening tag, which may follow a UTF-8 byte order mark.
    QByteArray head = firstBytes;
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    return head.startsWith("#EXTM3U");
}
