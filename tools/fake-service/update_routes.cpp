// Updates: the mobile update manifest (switchable payloads) and the desktop release feed.
#include "domain_routes.h"
#include "fake_state.h"
#include "route_helpers.h"

using namespace fake;

namespace {

// The result is used as an httplib route pattern, so path may contain regex groups and must begin
// with a slash.
QString api(const char *path)
{
    return QString::fromLatin1(kApi) + QLatin1String(path);
}

// Used both to validate a requested mode and to spell out the choices in the error answer. "error"
// and "404" are answered in the route itself; a mode added here without its own branch would get
// the up-to-date payload.
const QStringList kMobileModes{QStringLiteral("up-to-date"), QStringLiteral("required"), QStringLiteral("incomplete"),
                               QStringLiteral("error"), QStringLiteral("404")};

QString storeAddress(const QString &platform)
{
    // Anything other than ios gets the Android address, so the route rejects unknown platforms
    // before coming here.
    return platform == QLatin1String("ios") ? QStringLiteral("https://apps.apple.com/app/zxr-study/id6400000000")
                                            : QStringLiteral("https://play.google.com/store/apps/details?id=vn.ostrevan.zxrstudy");
}

// The manifest of one mode; the installed build and version the client sent come back as
// clientBuild and clientVersion, as the real service does.
QJsonObject mobilePayload(const FakeSwitches &switches, const QString &platform, const httplib::Request &request)
{
    // Built in layers, where a later insert replaces an earlier field of the same name: common
    // fields, then the mode's fields, then what the client sent, then the test's own overrides.
    QJsonObject payload{{"platform", platform}, {"downloadUrl", storeAddress(platform)}};
    if (switches.mobileUpdate == QLatin1String("required")) {
        payload.insert("version", "9.9.0");
        payload.insert("build", 999);
        payload.insert("message", "Phiên bản 9.9.0 sửa lỗi phát video. Vui lòng cập nhật.");
    } else if (switches.mobileUpdate == QLatin1String("incomplete")) {
        payload.insert("version", "9.9.0");
        payload.insert("build", 999);
        // Replaces the store address with two spaces: the field is present and not empty, yet
        // holds nothing usable.
        payload.insert("downloadUrl", "  ");
    } else {
        // The fallback for modes without a branch. It alone sets updateRequired; the "required"
        // payload shows the update through its higher version and build.
        payload.insert("version", "1.0.0");
        payload.insert("build", 1);
        payload.insert("updateRequired", false);
    }
    // Echoed as text, so build=42 comes back as the string "42" while the manifest's own build is
    // a number. A parameter that wasn't sent adds no field.
    if (request.has_param("build"))
        payload.insert("clientBuild", qs(request.get_param_value("build")));
    if (request.has_param("version"))
        payload.insert("clientVersion", qs(request.get_param_value("version")));
    // Must come last so that the overrides win. In "required" mode, {"build": 5} changes 999 to 5
    // and keeps the other fields; a null value replaces a field with null and doesn't remove it.
    for (auto it = switches.mobilePayload.constBegin(); it != switches.mobilePayload.constEnd(); ++it)
        payload.insert(it.key(), it.value());
    return payload;
}

// A one-item release feed in the appcast form desktop updaters read.
QString desktopFeed(const QString &platform, const QString &version)
{
    const QString file = platform == QLatin1String("macos") ? QStringLiteral("ZXRStudy-%1.dmg") : QStringLiteral("ZXRStudy-%1-setup.exe");
    // The file name gets its version first, then the three-argument arg() fills all places in one
    // pass, so a percent sign in an inserted value isn't taken for a placeholder. For macos and
    // 9.9.0, the file is ZXRStudy-9.9.0.dmg.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
               "<channel><title>ZXR Study</title>\n"
               "<item><title>ZXR Study %1</title><sparkle:version>%1</sparkle:version>\n"
               "<enclosure url=\"https://api.zxrstudy.example/downloads/%2\" sparkle:os=\"%3\" length=\"0\" type=\"application/octet-stream\"/>\n"
               "</item></channel></rss>\n")
        .arg(version, file.arg(version), platform);
}

} // namespace

void installUpdateRoutes(httplib::Server &http, FakeState &state)
{
    // The pattern accepts any platform, even an empty one, so that unknown ones receive the JSON
    // 404 below.
    http.Get(api("/mobile/updates/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString platform = match(request, 1);
        // Copies the switches once, so the checks and the payload work from the same values even
        // if a control request changes them meanwhile.
        const FakeSwitches switches = state.withData([](FakeData &data) { return data.switches; });
        if (switches.mobileUpdate == QLatin1String("404") || (platform != QLatin1String("android") && platform != QLatin1String("ios"))) {
            sendJson(response, QJsonObject{{"message", "Not Found"}}, 404);
            return;
        }
        // Goes out with status 200: the failure shows only in the body, unlike the 404 mode.
        if (switches.mobileUpdate == QLatin1String("error")) {
            sendJson(response, QJsonObject{{"error", "manifest unavailable"}});
            return;
        }
        sendJson(response, mobilePayload(switches, platform, request));
    });

    // The pattern admits just these two platforms, so the handler needs no check of its own.
    http.Get(api("/desktop/updates/(windows|macos)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString version = state.withData([](FakeData &data) { return data.switches.desktopVersion; });
        response.status = 200;
        response.set_content(desktopFeed(match(request, 1), version).toStdString(), "application/rss+xml; charset=utf-8");
    });

    // {"mode": one of kMobileModes, "payload": {fields laid over the mode's payload}}
    http.Post("/__fake/mobile-update", [&state](const httplib::Request &request, httplib::Response &response) {
        const QJsonObject body = controlBody(request);
        const QString mode = body.value(QStringLiteral("mode")).toString(QStringLiteral("up-to-date"));
        // Checked before anything is stored, so a refused mode leaves the current mode and payload
        // in place.
        if (!kMobileModes.contains(mode)) {
            sendJson(response, QJsonObject{{"ok", false}, {"error", "mode: " + kMobileModes.join(", ")}}, 400);
            return;
        }
        state.withData([&](FakeData &data) {
            data.switches.mobileUpdate = mode;
            // Replaced on each accepted call: leaving "payload" out drops earlier overrides, and
            // an empty body returns to a plain up-to-date manifest.
            data.switches.mobilePayload = body.value(QStringLiteral("payload")).toObject();
            return 0;
        });
        sendJson(response, QJsonObject{{"ok", true}, {"mode", mode}});
    });

    // {"version": "9.9.0"}: the release the desktop feed offers.
    http.Post("/__fake/desktop-update", [&state](const httplib::Request &request, httplib::Response &response) {
        // A missing or non-string version puts the feed back to 1.0.0; any other string is taken
        // as it is.
        const QString version = controlBody(request).value(QStringLiteral("version")).toString(QStringLiteral("1.0.0"));
        state.withData([&](FakeData &data) {
            data.switches.desktopVersion = version;
            return 0;
        });
        sendJson(response, QJsonObject{{"ok", true}, {"version", version}});
    });
}
