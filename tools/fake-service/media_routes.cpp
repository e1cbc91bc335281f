// HLS media under /khoa-hoc/stream/<tokenTwo>/: the playlist named on the player page and its
// segments, read from --media DIR (short/ and long/, each index.m3u8 + segNNN.ts). Like the real
// site, media answer 403 unless the request carries the player's web session cookie, a Referer
// from a lesson page and the app's User-Agent.
#include "domain_routes.h"
#include "fake_state.h"
#include "route_helpers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace fake;

namespace {

// A file that cannot be opened and an empty one look the same here: both give an empty array,
// which the callers answer with 404.
QByteArray readMedia(const QString &mediaDir, const QString &media, const QString &file)
{
    QFile f(QDir(mediaDir).filePath(media + QLatin1Char('/') + file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Segment lines become absolute paths under the same token, so that the playlist works whatever
// address the client resolved it from; with `cdnOrigin`, absolute addresses on that host.
QByteArray rewritePlaylist(const QByteArray &playlist, const QString &tokenTwo, const QString &cdnOrigin = {})
{
    QByteArray out;
    // Tag lines starting with '#' are kept, blank lines are dropped, and trimming removes a '\r'
    // left by Windows line ends. With token T, "seg001.ts" becomes "/khoa-hoc/stream/T/seg001.ts",
    // or "/cdn/T/seg001.ts" behind the origin when one is given.
    for (const QByteArray &line : playlist.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#') && !cdnOrigin.isEmpty())
            out += cdnOrigin.toLatin1() + "/cdn/" + tokenTwo.toLatin1() + '/' + trimmed + '\n';
        else if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            out += "/khoa-hoc/stream/" + tokenTwo.toLatin1() + '/' + trimmed + '\n';
        else if (!trimmed.isEmpty())
            out += trimmed + '\n';
    }
    return out;
}

} // namespace

// Serves the playlist and its segments through one route. The handler copies what it needs out of
// the state under the lock and reads the disk afterwards, so a slow read does not hold up other
// requests. The state is captured by reference and must outlive the server's handlers.
void installMediaRoutes(httplib::Server &http, FakeState &state)
{
    http.Get("/khoa-hoc/stream/([0-9a-fA-F]{32})/([^/]+)", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString tokenTwo = match(request, 1);
        const QString file = match(request, 2);
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        const QString referer = qs(request.get_header_value("Referer"));
        const QString userAgent = qs(request.get_header_value("User-Agent"));

        QString refusal;
        FakeStream stream;
        QString mediaDir;
        QString cdnOrigin;
        QString cdnMode;
        // The result only says whether the token is known. A refused request also returns true and
        // is told apart by `refusal`, so an unknown token gives 404 and a failed check gives 403.
        const bool found = state.withData([&](FakeData &data) {
            auto it = data.streams.constFind(tokenTwo);
            if (it == data.streams.constEnd())
                return false;
            stream = *it;
            mediaDir = data.mediaDir;
            cdnOrigin = data.cdnOrigin;
            cdnMode = data.cdnMode;
            const FakeWebSession *session = data.signedInSession(sid);
            // Being signed in is not enough: the cookie must name the very session that opened the
            // player page. Another session of the same account is refused with the reason
            // "cookie".
            if (!session || sid != stream.sid)
                refusal = QStringLiteral("cookie");
            else if (data.isTakenOver(*session))
                refusal = QStringLiteral("session taken over");
            else if (!referer.contains(QLatin1String("/khoa-hoc/")))
                refusal = QStringLiteral("referer");
            else if (!userAgent.contains(QLatin1String("ZXRMobile/1.0")))
                refusal = QStringLiteral("user-agent");
            // Recorded inside the lambda because recordEvent() changes the shared data and needs
            // the lock. Only the first failing check is named; the client sees the same 403 for
            // each reason.
            if (!refusal.isEmpty())
                data.recordEvent(QStringLiteral("media-refused"), {{"path", qs(request.path)}, {"reason", refusal}});
            return true;
        });
        if (!found) {
            sendText(response, QStringLiteral("Not Found"), 404);
            return;
        }
        if (!refusal.isEmpty()) {
            sendHtml(response, QStringLiteral("<h1>403 Forbidden</h1><p>You don't have permission to access this resource.</p>"), 403);
            return;
        }
        // The public name comes from the video's idVideoPlay, while the file on disk is
        // index.m3u8. The name without its extension does not match here.
        if (file == stream.idVideoPlay + QStringLiteral(".m3u8")) {
            const QByteArray playlist = readMedia(mediaDir, stream.media, QStringLiteral("index.m3u8"));
            if (playlist.isEmpty()) {
                sendText(response, QStringLiteral("Not Found"), 404);
                return;
            }
            // Only "listed" puts the CDN's addresses into the playlist. In "redirect" mode the
            // segments still point to this route, which then sends the client on.
            const QByteArray body = rewritePlaylist(playlist, tokenTwo, cdnMode == QLatin1String("listed") ? cdnOrigin : QString());
            response.set_content(body.constData(), size_t(body.size()), "application/vnd.apple.mpegurl");
            return;
        }
        // Limits what is read from disk under a name taken from the request: "seg012.ts" passes,
        // "index.m3u8" does not.
        static const QRegularExpression segment(QStringLiteral("^seg\\d+\\.ts$"));
        // The redirect comes after the session checks but before any look at the disk, so a
        // segment that does not exist gets its 404 from the CDN route.
        if (cdnMode == QLatin1String("redirect") && !cdnOrigin.isEmpty() && segment.match(file).hasMatch()) {
            response.set_redirect(qPrintable(cdnOrigin + QStringLiteral("/cdn/") + tokenTwo + QLatin1Char('/') + file), 302);
            return;
        }
        const QByteArray bytes = segment.match(file).hasMatch() ? readMedia(mediaDir, stream.media, file) : QByteArray();
        if (bytes.isEmpty()) {
            sendText(response, QStringLiteral("Not Found"), 404);
            return;
        }
        response.set_content(bytes.constData(), size_t(bytes.size()), "video/mp2t");
    });
}

// Needs the same FakeState as the media route, because the tokens it looks up are those the player
// page stored there. No cookie, Referer or User-Agent is read, and a refusal leaves no event.
void installCdnRoutes(httplib::Server &http, FakeState &state)
{
    // A CDN serves what the address names: the token in the path is the whole check.
    http.Get("/cdn/([0-9a-fA-F]{32})/(seg\\d+\\.ts)", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString tokenTwo = match(request, 1);
        QString media;
        QString mediaDir;
        state.withData([&](FakeData &data) {
            if (auto it = data.streams.constFind(tokenTwo); it != data.streams.constEnd()) {
                media = it->media;
                mediaDir = data.mediaDir;
            }
            return true;
        });
        // An unknown token leaves `media` empty, which skips the disk and ends in the same 404 as
        // a missing segment.
        const QByteArray bytes = media.isEmpty() ? QByteArray() : readMedia(mediaDir, media, match(request, 2));
        if (bytes.isEmpty()) {
            sendText(response, QStringLiteral("Not Found"), 404);
            return;
        }
        response.set_content(bytes.constData(), size_t(bytes.size()), "video/mp2t");
    });
}
