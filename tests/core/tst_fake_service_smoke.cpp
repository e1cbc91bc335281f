// Proves the service side of the fake service the way the client uses it: API sign-in, cookie
// bridge, session registration, play token, signed player page, HLS media behind the stream
// headers, the single active session and the password reset. Plain HTTP, no client code.
#include "support/fake_service.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Page requests and stream headers both use this one value. signInAndPlay expects 403 for a
// segment when a different agent takes its place, so the two uses must stay equal.
const QByteArray kUserAgent = "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
                              "Chrome/120.0.0.0 Mobile Safari/537.36 ZXRMobile/1.0";

// Holds values copied out of a reply, so it outlives the reply object. json() gives an empty
// object when the body is not a JSON object; chained value() lookups then yield undefined and the
// comparison fails instead of crashing.
struct Answer
{
    // Stays 0 when no HTTP status arrived, for instance after a refused connection.
    int status = 0;
    QString body;
    // The address after redirects, which is how the tests tell that the login page passed the
    // visitor on to /khoa-hoc.
    QUrl finalUrl;
    QJsonObject json() const { return QJsonDocument::fromJson(body.toUtf8()).object(); }
};

// One "device": its own cookie jar and per-sign-in key.
class Device
{
public:
    // A separate jar per Device lets two of them sign in to one service without sharing a session.
    // setCookieJar makes the manager the jar's owner.
    explicit Device(FakeService &service) : m_service(service) { m_manager.setCookieJar(new QNetworkCookieJar(&m_manager)); }

    // Blocks in a local event loop until the reply finishes or 15 seconds pass. It reports no
    // failure itself, so callers must check status or body. Passing false for defaultHeaders
    // leaves out both the standard headers and the jar's cookies.
    Answer send(const QByteArray &verb, const QString &url, const QList<QPair<QString, QString>> &form = {},
                const QList<QPair<QByteArray, QByteArray>> &headers = {}, bool defaultHeaders = true)
    {
        QNetworkRequest request{QUrl(url)};
        // Manual cookie loading matters for the 403 checks: if the jar still added its cookies,
        // leaving out the Cookie header would change nothing.
        if (defaultHeaders) {
            request.setRawHeader("User-Agent", kUserAgent);
            request.setRawHeader("Referer", (m_service.webBase() + QStringLiteral("/")).toUtf8());
        }
        else // the media requests carry exactly the headers the player hands to libmpv
            request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        // Applied after the defaults, because setRawHeader replaces an earlier header of the same
        // name and the caller's value has to win.
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QByteArray body;
        if (!form.isEmpty()) {
            QUrlQuery query;
            // QUrlQuery takes values in encoded form and leaves characters such as '+' alone, so
            // each value is percent-encoded first: "moi 1234" goes out as "moi%201234". An
            // unencoded '&' would split a value into two fields.
            for (const auto &[name, value] : form)
                query.addQueryItem(name, QString::fromUtf8(QUrl::toPercentEncoding(value)));
            body = query.toString(QUrl::FullyEncoded).toUtf8();
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        }
        QNetworkReply *reply = m_manager.sendCustomRequest(request, verb, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Bounds the wait for a service that does not answer. The loop is the timer's context
        // object, so a reply that comes first ends the function and the pending timer goes with
        // the loop.
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        // Everything is read before deleteLater below. After a timeout this picks up whatever has
        // arrived so far.
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll()), reply->url()};
        reply->deleteLater();
        return answer;
    }

    // Same jar and default headers as the web requests; only the base address differs.
    Answer api(const QByteArray &verb, const QString &path, const QList<QPair<QString, QString>> &form = {})
    {
        return send(verb, m_service.apiBase() + path, form);
    }

    // Looks only at cookies the jar would send to the web root, so one limited to a deeper path is
    // not found. Names match without regard to case, and a missing cookie gives an empty string.
    QString cookie(const QString &name) const
    {
        for (const QNetworkCookie &c : m_manager.cookieJar()->cookiesForUrl(QUrl(m_service.webBase() + QStringLiteral("/"))))
            if (QString::fromLatin1(c.name()).compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(c.value());
        return {};
    }

    // Joins the jar's cookies into one "a=1; b=2" value. The media requests need it spelled out
    // because send() keeps the jar out of them.
    QByteArray cookieHeader() const
    {
        QByteArrayList parts;
        for (const QNetworkCookie &c : m_manager.cookieJar()->cookiesForUrl(QUrl(m_service.webBase() + QStringLiteral("/"))))
            parts << c.name() + '=' + c.value();
        return parts.join("; ");
    }

    // API login, cookie bridge, registration: the client's sign-in. Returns the PHPSESSID.
    QString signIn(const QString &userName, const QString &password, const QString &idUser)
    {
        // 32 random bytes become 64 hex characters. The login hands that text to the service as
        // tks, and signature() later uses the text itself, not the decoded bytes, as its key.
        QByteArray key(32, Qt::Uninitialized);
        for (char &c : key)
            c = char(QRandomGenerator::global()->bounded(256));
        m_tks = QString::fromLatin1(key.toHex());
        const Answer login = api("PUT", QStringLiteral("/users/login"),
                                 {{"userName", userName}, {"password", password}, {"tks", m_tks}, {"pf", "windows"}});
        // Going through QVariant accepts the ID as a JSON number or a string, so 101 and "101"
        // both match. A refused login stops here, before any cookie is planted.
        if (login.json().value(QStringLiteral("IDUser")).toVariant().toString() != idUser)
            return {};
        const QJsonObject tokens = api("GET", QStringLiteral("/users/cookie/") + idUser).json();
        QList<QNetworkCookie> planted;
        // ckid and tkli carry the values just issued for this user; the other three are fixed.
        // Path "/" makes the jar send them with every page of the web host.
        for (const auto &[name, value] : QList<QPair<QByteArray, QString>>{
                 {"rmbm", "1"}, {"ckid", tokens.value("IDCookie").toString()}, {"tkli", tokens.value("newToken").toString()}, {"tono", "0"}, {"bqcq", "9"}}) {
            QNetworkCookie c(name, value.toUtf8());
            c.setPath(QStringLiteral("/"));
            planted << c;
        }
        m_manager.cookieJar()->setCookiesFromUrl(planted, QUrl(m_service.webBase() + QStringLiteral("/")));
        // Visits the login page with the planted cookies. A visitor who is signed in gets
        // redirected away, so still being on dang-nhap, or seeing the txtEmail field, means the
        // bridge failed and the result is empty.
        const Answer warm = send("GET", m_service.webBase() + QStringLiteral("/dang-nhap"));
        if (warm.finalUrl.path().contains(QLatin1String("dang-nhap")) || warm.body.contains(QLatin1String("txtEmail")))
            return {};
        // Must follow the visit above: PHPSESSID is not among the planted cookies and has to come
        // from a response. The registration then ties this ID to the user, which the session
        // checks in the tests rely on.
        const QString sid = cookie(QStringLiteral("PHPSESSID"));
        api("PUT", QStringLiteral("/users/session"), {{"idUser", idUser}, {"sessionID", sid}});
        return sid;
    }

    // The token may arrive as a quoted JSON string, so surrounding whitespace and all double
    // quotes are removed before it goes into a URL or a signature.
    QString playToken()
    {
        QString token = send("GET", m_service.webBase() + QStringLiteral("/token-video-one")).body.trimmed();
        return token.remove(QLatin1Char('"'));
    }

    // The three-argument arg() fills all places in one pass, so a "%1" inside a value is not
    // expanded again.
    QString pageUrl(const QString &course, const QString &video, const QString &token) const
    {
        return m_service.webBase() + QStringLiteral("/khoa-hoc/%1/%2/%3").arg(course, video, token);
    }

    // HMAC-SHA256 over five lines, for example v1, 101, KH01, V1111 and the token, joined by
    // single newlines with none at the end. The order is part of the contract. signIn must have
    // run first, since it sets the key; the result is 64 lowercase hex characters.
    QByteArray signature(const QString &idUser, const QString &course, const QString &video, const QString &token) const
    {
        const QByteArray message = QStringList{"v1", idUser, course, video, token}.join(QLatin1Char('\n')).toUtf8();
        return QMessageAuthenticationCode::hash(message, m_tks.toUtf8(), QCryptographicHash::Sha256).toHex();
    }

    // Fetches a play token per call and uses it in both the URL and the signature, which have to
    // agree. Only a null tkx is replaced by a computed one, so a test can pass its own bytes to
    // send a wrong signature.
    Answer playerPage(const QString &idUser, const QString &course, const QString &video, QByteArray tkx = {})
    {
        const QString token = playToken();
        if (tkx.isNull())
            tkx = signature(idUser, course, video, token);
        return send("GET", pageUrl(course, video, token), {}, {{"X-Tkx", tkx}});
    }

private:
    FakeService &m_service;
    QNetworkAccessManager m_manager;
    QString m_tks;
};

// Returns the first playlist path in the page, or an empty string if there is none. The character
// class excludes quotes, whitespace and '>', which keeps the match inside one HTML attribute.
QString streamPath(const QString &page)
{
    static const QRegularExpression pattern(QStringLiteral("/khoa-hoc/stream/[a-fA-F0-9]{32}/[^\"\\s>]+\\.m3u8"));
    return pattern.match(page).captured(0);
}

// Asks through a Device of its own, so reading the log does not touch the cookies of the device
// under test. The service's order is kept, so last() is the final matching entry.
QJsonArray eventsOfType(FakeService &service, const QString &type)
{
    Device probe(service);
    QJsonArray matching;
    const QJsonArray all = QJsonDocument::fromJson(probe.send("GET", service.webBase() + QStringLiteral("/__fake/events")).body.toUtf8()).array();
    for (const QJsonValue &event : all)
        if (event.toObject().value(QStringLiteral("type")).toString() == type)
            matching.append(event);
    return matching;
}

} // namespace

// All tests share one service, while each creates its own Devices and so starts without cookies or
// key.
class TestFakeServiceSmoke : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the remaining tests instead of failing each one against a
    // dead service.
    void initTestCase()
    {
        QVERIFY(m_service.isRunning());
    }

    // Runs before every test, because the tests leave sessions and even a changed password behind
    // in the shared service.
    void init()
    {
        m_service.control(QStringLiteral("reset"));
    }

    void loginPageAnswersBySession()
    {
        Device device(m_service);
        const Answer anonymous = device.send("GET", m_service.webBase() + QStringLiteral("/dang-nhap"));
        QCOMPARE(anonymous.status, 200);
        QVERIFY(anonymous.body.contains(QLatin1String("txtEmail")));

        const QString formUrl = m_service.webBase() + QStringLiteral("/dang-nhap");
        // A refused login shows the form again, so the txtEmail field is the sign of failure
        // rather than the status code.
        const Answer wrong = device.send("POST", formUrl, {{"txtEmail", "hocvien1"}, {"txtPassword", "sai"}});
        QVERIFY(wrong.body.contains(QLatin1String("txtEmail")));
        const Answer right = device.send("POST", formUrl, {{"txtEmail", "hocvien1"}, {"txtPassword", "matkhau123"}});
        QCOMPARE(right.finalUrl.path(), QStringLiteral("/khoa-hoc"));
        QVERIFY(!right.body.contains(QLatin1String("txtEmail")));
        QVERIFY(!device.cookie(QStringLiteral("ckid")).isEmpty());
        // With a web session the login page sends the visitor on.
        QCOMPARE(device.send("GET", formUrl).finalUrl.path(), QStringLiteral("/khoa-hoc"));
    }

    void signInAndPlay()
    {
        Device device(m_service);
        const QString sid = device.signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), QStringLiteral("101"));
        QVERIFY(!sid.isEmpty());
        QCOMPARE(device.api("GET", QStringLiteral("/users/session/check/101/") + sid).json().value("valid").toBool(), true);

        const Answer page = device.playerPage(QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("V1111"));
        QCOMPARE(page.status, 200);
        // The overlay JSON sits in a double-quoted attribute, so its own quotes have to arrive as
        // HTML entities.
        QVERIFY(page.body.contains(QLatin1String("data-zxr-overlays=\"[{&quot;")));
        const QString playlist = streamPath(page.body);
        QVERIFY2(!playlist.isEmpty(), qPrintable(page.body.left(400)));
        QCOMPARE(eventsOfType(m_service, QStringLiteral("x-tkx")).last().toObject().value("result").toString(), QStringLiteral("valid"));
        // The playlist's file name without its extension is the play ID: chopped(5) drops ".m3u8".
        QCOMPARE(device.api("GET", QStringLiteral("/courses/videoplay/V1111")).json().value("idVideoPlay").toString(),
                 playlist.section(QLatin1Char('/'), -1).chopped(5));

        // The order matters to the loop below, where index 2 stands for the User-Agent.
        const QList<QPair<QByteArray, QByteArray>> streamHeaders{
            {"Cookie", device.cookieHeader()}, {"Referer", page.finalUrl.toString().toUtf8()}, {"User-Agent", kUserAgent}};
        const Answer index = device.send("GET", m_service.webBase() + playlist, {}, streamHeaders, false);
        QCOMPARE(index.status, 200);
        QVERIFY(index.body.startsWith(QLatin1String("#EXTM3U")));
        // value(0) gives an empty string when no line matches, so the next check fails cleanly
        // instead of indexing an empty list.
        const QString segment = index.body.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^/khoa-hoc/stream/"))).value(0);
        QVERIFY(segment.endsWith(QLatin1String("seg000.ts")));

        const Answer good = device.send("GET", m_service.webBase() + segment, {}, streamHeaders, false);
        QCOMPARE(good.status, 200);
        // Takes away one header per round, Cookie, then Referer, then User-Agent, to show that
        // each is required on its own.
        for (int drop = 0; drop < streamHeaders.size(); ++drop) {
            auto partial = streamHeaders;
            partial.removeAt(drop);
            // Qt adds a User-Agent of its own when none is set, so this round sends a plain
            // browser value instead of leaving the header out.
            if (drop == 2)
                partial << qMakePair(QByteArray("User-Agent"), QByteArray("Mozilla/5.0 Chrome/120.0"));
            QCOMPARE(device.send("GET", m_service.webBase() + segment, {}, partial, false).status, 403);
        }

        // Splitting "/khoa-hoc/stream/<32 hex>/name.m3u8" at '/' gives an empty part 0, so part 3
        // is the stream token.
        const QString tokenTwo = playlist.section(QLatin1Char('/'), 3, 3);
        QCOMPARE(device.send("GET", m_service.webBase() + QStringLiteral("/viewtime/") + tokenTwo).status, 200);
    }

    void wrongSignatureIsBlocked()
    {
        Device device(m_service);
        QVERIFY(!device.signIn(QStringLiteral("hocvien2"), QStringLiteral("matkhau456"), QStringLiteral("102")).isEmpty());
        // 64 characters match the length of a real hex digest, so the refusal concerns the value
        // and not the format.
        const Answer page = device.playerPage(QStringLiteral("102"), QStringLiteral("KH01"), QStringLiteral("V1111"), QByteArray(64, 'a'));
        QVERIFY(page.body.contains(QStringLiteral("mobile đang được phát triển")));
        QVERIFY(streamPath(page.body).isEmpty());
    }

    void laterSignInTakesOver()
    {
        Device first(m_service), second(m_service);
        const QString firstSid = first.signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), QStringLiteral("101"));
        const Answer page = first.playerPage(QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("V1111"));
        // Taken while the first device still holds the session, so the 409 below results from the
        // second sign-in and not from a bad token.
        const QString tokenTwo = streamPath(page.body).section(QLatin1Char('/'), 3, 3);
        QVERIFY(!tokenTwo.isEmpty());

        const QString secondSid = second.signIn(QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), QStringLiteral("101"));
        QVERIFY(!secondSid.isEmpty() && secondSid != firstSid);
        // The default of true makes an answer without "valid" fail here; a plain toBool() would
        // read it as false and pass.
        QCOMPARE(first.api("GET", QStringLiteral("/users/session/check/101/") + firstSid).json().value("valid").toBool(true), false);
        QCOMPARE(second.api("GET", QStringLiteral("/users/session/check/101/") + secondSid).json().value("valid").toBool(), true);
        const Answer report = first.send("GET", m_service.webBase() + QStringLiteral("/viewtime/") + tokenTwo);
        QCOMPARE(report.status, 409);
        QVERIFY(report.body.contains(QLatin1String("SESSION_KICKED")));
        QVERIFY(first.playerPage(QStringLiteral("101"), QStringLiteral("KH01"), QStringLiteral("V1111")).body.contains(QStringLiteral("lén lút dùng tài khoản")));

        // The switch does the same to the second device.
        QVERIFY(m_service.control(QStringLiteral("kick"), {{"userName", "hocvien1"}}).value("ok").toBool());
        QCOMPARE(second.api("GET", QStringLiteral("/users/session/check/101/") + secondSid).json().value("valid").toBool(true), false);
    }

    void passwordResetWithTheMailedCode()
    {
        Device device(m_service);
        const QString email = QStringLiteral("hocvien2@zxrstudy.example");
        // The same ID accompanies all three reset steps.
        const QString deviceId(64, QLatin1Char('d'));
        QCOMPARE(device.api("POST", QStringLiteral("/password-reset/code"), {{"email", email}, {"deviceId", deviceId}}).json().value("ID").toString(),
                 QStringLiteral("SUCCESS"));
        // The control channel stands in for reading the mail.
        const QString code = m_service.control(QStringLiteral("reset-code"), {{"email", email}}).value("code").toString();
        // The wrong code goes first, which also shows that one failed attempt does not use up the
        // real code.
        QCOMPARE(device.api("POST", QStringLiteral("/password-reset/verify"), {{"email", email}, {"code", "ZZZZZZ"}, {"deviceId", deviceId}})
                     .json().value("ID").toString(),
                 QStringLiteral("CODE_INVALID"));
        const QJsonObject verified = device.api("POST", QStringLiteral("/password-reset/verify"), {{"email", email}, {"code", code}, {"deviceId", deviceId}}).json();
        QCOMPARE(verified.value("ID").toString(), QStringLiteral("SUCCESS"));
        QCOMPARE(device.api("PUT", QStringLiteral("/password-reset/password"),
                            {{"email", email}, {"resetToken", verified.value("resetToken").toString()}, {"deviceId", deviceId}, {"passwordNew", "moi 1234"}})
                     .json().value("ID").toString(),
                 QStringLiteral("SUCCESS"));
        // Signing in proves the new password took effect, and its space checks the form encoding
        // as well.
        QVERIFY(!device.signIn(QStringLiteral("hocvien2"), QStringLiteral("moi 1234"), QStringLiteral("102")).isEmpty());
        QCOMPARE(device.api("PUT", QStringLiteral("/users/changePassword"), {{"idUser", "102"}, {"passwordOld", "sai"}, {"passwordNew", "x123456"}})
                     .json().value("Id").toString(),
                 QStringLiteral("PassFail"));
    }

private:
    FakeService m_service;
};

QTEST_GUILESS_MAIN(TestFakeServiceSmoke)
#include "tst_fake_service_smoke.moc"
