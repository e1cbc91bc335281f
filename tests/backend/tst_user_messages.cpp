/*
 * Checks how error texts and exceptions become messages for the user, and how texts and server
 * reports are sorted into kicked sessions, renewed sign-in and unsupported players. Most checks
 * are tables: a slot ending in _data fills the rows, and the slot of the same name runs once for
 * each row. The functions under test are free functions without state shown here, so rows do not
 * depend on each other. Several slots bear the name of the function they test, which is why those
 * calls are written with a leading "::".
 */
#include "backend/session_kicked_error.h"
#include "backend/transport_error.h"
#include "backend/user_messages.h"

#include <QtTest>

class TestUserMessages : public QObject
{
    Q_OBJECT

private slots:
    void userMessageFor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("403 anywhere") << "HTTP 403 on /khoa-hoc" << noPermissionMessage();
        QTest::newRow("forbidden") << "Forbidden" << noPermissionMessage();
        QTest::newRow("permission to access") << "You don't have Permission to access this" << noPermissionMessage();
        // The marker is a plain char constant, so it is turned into a QString before the rest of
        // the text is joined to it.
        QTest::newRow("missing plug-in") << QString::fromLatin1(kMissingPluginMarker) + ": No implementation found for method init"
                                         << unsupportedPlayerMessage();
        QTest::newRow("no implementation") << "No implementation found for x" << unsupportedPlayerMessage();
        // Prefixes come off in a fixed order, "Exception:" first and "Bad state:" second, along
        // with the blanks after them. Here both go and the Vietnamese text is left.
        QTest::newRow("both prefixes") << "Exception:  Bad state: tải thất bại" << "tải thất bại";
        // The reverse order loses only "Bad state: ": the "Exception:" step has already passed by
        // the time that prefix reaches the start, so "Exception: x" remains.
        QTest::newRow("bad state first") << "Bad state: Exception: x" << "Exception: x";
        QTest::newRow("prefix not at start") << "Lỗi Exception: x" << "Lỗi Exception: x";
        QTest::newRow("plain") << "Mạng lỗi" << "Mạng lỗi";
    }

    void userMessageFor()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(userMessageForText(text), expected);
        // Inside the class the plain name would find this slot, which takes no arguments. The
        // exception form must give the same result as the text form above.
        QCOMPARE(::userMessageFor(AppError(text)), expected);
    }

    void userMessageForUsesTheTextForm()
    {
        // The response body "x" does not show up in the message, only the kind and the status. A
        // 503 matches none of the special cases, so the text form passes through unchanged.
        QCOMPARE(::userMessageFor(TransportError(TransportErrorKind::badResponse, std::nullopt, TransportResponse{503, "x"})),
                 QStringLiteral("TransportError(badResponse): HTTP 503"));
        QCOMPARE(::userMessageFor(SessionKickedError()), kickedMessage());
        // Standard exceptions get the same prefix removal as the application's own errors.
        QCOMPARE(::userMessageFor(std::runtime_error("Exception: boom")), QStringLiteral("boom"));
    }

    void isKickedText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("kicked");
        QTest::newRow("SESSION_KICKED") << "error SESSION_KICKED" << true;
        QTest::newRow("session_kicked") << "session_kicked" << true;
        QTest::newRow("Session_Kicked") << "Session_Kicked" << true;
        QTest::newRow("SessionKicked") << "SessionKickedError" << true;
        QTest::newRow("session kicked") << "Session kicked by server" << true;
        // Matching ignores case beyond ASCII too: the capital É and Ú here, and the Đ further
        // down, must fold to their small letters.
        QTest::newRow("lén lút") << "Phát hiện LÉN LÚT" << true;
        QTest::newRow("other device") << "Tài khoản đã đăng nhập trên thiết bị khác. Đăng nhập lại trên máy này để tiếp tục xem." << true;
        QTest::newRow("kicked message") << kickedMessage() << true;
        QTest::newRow("capital Đ") << "ĐĂNG NHẬP Ở PHIÊN KHÁC" << true;
        // A plain request to sign in is not a kick, although the "capital Đ" row contains the same
        // words. They count only together with a hint of another session or device.
        QTest::newRow("plain sign-in") << "Vui lòng đăng nhập" << false;
        QTest::newRow("empty") << "" << false;
    }

    void isKickedText()
    {
        QFETCH(QString, message);
        QFETCH(bool, kicked);
        QCOMPARE(::isKickedText(message), kicked);
    }

    void needsSignInAgainText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("again");
        // This test is wider than isKickedText: it also accepts the application's own
        // no-permission message, login page paths and cookie or token names.
        QTest::newRow("no-permission message") << noPermissionMessage() << true;
        QTest::newRow("kicked") << kickedMessage() << true;
        QTest::newRow("security page") << "redirected to /security" << true;
        QTest::newRow("login page") << "Bị chuyển về dang-nhap" << true;
        QTest::newRow("ĐĂNG NHẬP") << "ĐĂNG NHẬP LẠI" << true;
        QTest::newRow("phpsessid") << "missing PHPSESSID" << true;
        QTest::newRow("token") << "token-video-one failed: 500" << true;
        QTest::newRow("two accounts") << "Phát hiện hai tài khoản" << true;
        QTest::newRow("no permission") << "Không có quyền" << true;
        // Connection failures and time-outs must stay false, or a network outage would be taken
        // for a lost session.
        QTest::newRow("network") << "TransportError(connectionError): Connection refused" << false;
        QTest::newRow("time-out") << "TransportError(receiveTimeout)" << false;
    }

    void needsSignInAgainText()
    {
        QFETCH(QString, message);
        QFETCH(bool, again);
        QCOMPARE(::needsSignInAgainText(message), again);
    }

    void isUnsupportedPlayerText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("unsupported");
        const QString backend = QString::fromLatin1(kLibmpvBackendName);
        // Upper case on purpose: the marker has to be found whatever its case.
        QTest::newRow("missing plug-in") << QString::fromLatin1(kMissingPluginMarker).toUpper() << true;
        QTest::newRow("no implementation") << "No implementation found" << true;
        QTest::newRow("not available") << "Video is not available on this platform" << true;
        QTest::newRow("unsupported") << "Unsupported codec" << true;
        // This case needs two parts in one text, the backend name and the not-initialized marker.
        // The next two rows each supply just one of them and must give false.
        QTest::newRow("backend not initialized") << backend + " " + QString::fromLatin1(kNotInitializedMarker) + ": mpv_create failed" << true;
        QTest::newRow("only not initialized") << "Player not initialized" << false;
        QTest::newRow("only the backend") << backend + " failed to load" << false;
        // The message shown to the user is not itself recognised as an unsupported-player error,
        // unlike kickedMessage(), which isKickedText does recognise.
        QTest::newRow("unsupported-player message") << unsupportedPlayerMessage() << false;
    }

    void isUnsupportedPlayerText()
    {
        QFETCH(QString, message);
        QFETCH(bool, unsupported);
        QCOMPARE(::isUnsupportedPlayerText(message), unsupported);
    }

    void isKickedReport_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kicked");
        QTest::newRow("409 empty") << "" << 409 << true;
        // QString() is null while the row above is merely empty; status 409 is enough for both,
        // with no marker in the body.
        QTest::newRow("409 absent body") << QString() << 409 << true;
        QTest::newRow("marker in body") << "  {\"error\":\"SESSION_KICKED\"} " << 200 << true;
        // The marker is case-sensitive here, in contrast to isKickedText, which accepts
        // session_kicked.
        QTest::newRow("small letters") << "session_kicked" << 200 << false;
        QTest::newRow("ok") << "{\"ok\":true}" << 200 << false;
    }

    void isKickedReport()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(bool, kicked);
        QCOMPARE(::isKickedReport(body, status), kicked);
    }
};

QTEST_GUILESS_MAIN(TestUserMessages)
#include "tst_user_messages.moc"
