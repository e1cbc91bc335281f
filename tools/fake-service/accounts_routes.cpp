// Accounts: API sign-in, cookie bridge, one active session per account, lock status, password
// change and reset; on the web site the login page, the login form and the course list page.
#include "domain_routes.h"
#include "fake_state.h"
#include "route_helpers.h"

#include <QRegularExpression>

using namespace fake;

namespace {

// Puts the API prefix in front of a route. httplib reads the result as a regular expression, which
// is why callers can pass groups such as `(.*)` and fetch them with match().
QString api(const char *path)
{
    return QString::fromLatin1(kApi) + QLatin1String(path);
}

// Builds the sign-in page, with an error paragraph only when `error` is not empty. The field names
// txtEmail and txtPassword and the form's action must stay in step with the POST handler for
// /dang-nhap.
QString loginPage(const QString &error)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\"><title>Đăng nhập - ZXR Study</title></head>"
        "<body><main class=\"login\"><h1>Đăng nhập</h1>");
    if (!error.isEmpty())
        html += QStringLiteral("<p class=\"error\">") + htmlEscape(error) + QStringLiteral("</p>");
    html += QStringLiteral(
        "<form method=\"post\" action=\"/dang-nhap\">"
        "<label for=\"txtEmail\">Email hoặc tên đăng nhập</label>"
        "<input type=\"text\" id=\"txtEmail\" name=\"txtEmail\" autocomplete=\"username\">"
        "<label for=\"txtPassword\">Mật khẩu</label>"
        "<input type=\"password\" id=\"txtPassword\" name=\"txtPassword\" autocomplete=\"current-password\">"
        "<label><input type=\"checkbox\" name=\"remember\" value=\"1\" checked> Ghi nhớ đăng nhập</label>"
        "<button type=\"submit\">Đăng nhập</button></form></main></body></html>");
    return html;
}

// Lists the account's courses in the order of data.courses, not of courseIds; an id without a
// matching course is left out. For an unknown user the page is still built, with an empty name and
// no entries.
QString courseListPage(FakeData &data, const QString &idUser)
{
    const FakeAccount *account = data.accountById(idUser);
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\"><title>Khóa học của tôi</title></head>"
                                  "<body><header>Xin chào, ")
        + htmlEscape(account ? account->name : QString()) + QStringLiteral("</header><main><h1>Khóa học của tôi</h1><ul class=\"courses\">");
    for (const FakeCourse &course : data.courses) {
        // Both texts go into one arg() call, which fills the places in a single pass. With two
        // chained calls, a "%2" inside a course id would be replaced by the course name.
        if (account && account->courseIds.contains(course.id))
            html += QStringLiteral("<li><a href=\"/khoa-hoc/%1\">%2</a></li>").arg(htmlEscape(course.id), htmlEscape(course.name));
    }
    return html + QStringLiteral("</ul></main></body></html>");
}

bool validResetEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return email.size() <= 255 && pattern.match(email).hasMatch();
}

// The handlers share one pattern: read the request fields, then do all work on the shared data
// inside withData(), whose lambda returns the JSON to send. Failures are told in the body through
// fields such as Login or ID, so clients must read those.
void installApiAccountRoutes(httplib::Server &http, FakeState &state)
{
    http.Put(api("/users/login").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString userName = formField(request, "userName");
        const QString password = formField(request, "password");
        const QString tks = formField(request, "tks");
        const QString pf = formField(request, "pf");
        sendJson(response, state.withData([&](FakeData &data) {
            FakeAccount *account = data.accountByLogin(userName);
            // The account is tested first because it may be null. An empty password is refused
            // even if the account's own password is empty.
            const bool ok = account && account->password == password && !password.isEmpty();
            // True for exactly 64 lower-case hex digits. The result is only recorded in the event;
            // a malformed value does not stop the sign-in.
            const bool tksWellFormed = QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(tks).hasMatch();
            // Recorded before the result is acted on, so failed attempts show up too. For `av`
            // only its presence is noted, not its value.
            data.recordEvent(QStringLiteral("login"), {{"userName", userName}, {"ok", ok}, {"pf", pf},
                                                       {"tksWellFormed", tksWellFormed}, {"avSent", request.has_param("av")}});
            if (!ok)
                return QJsonObject{{"Login", 0}, {"IDUser", ""}, {"Message", "Sai tên đăng nhập hoặc mật khẩu"}};
            // Reached only after a successful sign-in, so a failed attempt leaves the earlier
            // value in place.
            account->lastTks = tks;
            // Accounts with this flag get the same facts in other types: Login as the text " 1 "
            // with blanks, IDUser as a number, and no Email. It makes clients prove that they read
            // values leniently.
            if (account->answersAsTexts)
                return QJsonObject{{"Login", " 1 "}, {"IDUser", account->idUser.toInt()}, {"UserName", account->userName},
                                   {"Name", account->name}, {"MessengerGroupUrl", account->messengerGroupUrl},
                                   {"ZaloGroupUrl", account->zaloGroupUrl}};
            return QJsonObject{{"Login", 1}, {"IDUser", account->idUser}, {"UserName", account->userName},
                               {"Name", account->name}, {"MessengerGroupUrl", account->messengerGroupUrl},
                               {"ZaloGroupUrl", account->zaloGroupUrl}, {"Email", account->email}};
        }));
    });

    // Hands out the pair that GET /dang-nhap accepts in the cookies ckid and tkli: the account's
    // idCookie and a fresh token. The cookieBridge switch chooses which kind of failure to act out
    // instead.
    http.Get(api("/users/cookie/(.*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = match(request, 1);
        sendJson(response, state.withData([&](FakeData &data) {
            FakeAccount *account = data.accountById(idUser);
            const QString mode = data.switches.cookieBridge;
            // An unknown account gets the same empty answer as the "empty" mode, so a client can't
            // tell the two apart.
            if (!account || mode == QLatin1String("empty"))
                return QJsonObject{{"IDCookie", ""}, {"newToken", ""}};
            // Here newToken is missing from the answer altogether, whereas the "empty" mode sends
            // it as an empty text.
            if (mode == QLatin1String("only-idcookie"))
                return QJsonObject{{"IDCookie", account->idCookie}};
            const QString token = FakeState::randomHex(16);
            if (mode == QLatin1String("rejected"))
                return QJsonObject{{"IDCookie", account->idCookie}, {"newToken", token}}; // never accepted by the site
            // Storing the token is what makes it work on the web site. Tokens are added, not
            // replaced, so those handed out earlier keep working.
            account->loginTokens.append(token);
            return QJsonObject{{"IDCookie", account->idCookie}, {"newToken", token}};
        }));
    });

    // Registers a session id as the active one of the account, by setting the mark that decides
    // which web sessions count as taken over.
    http.Put(api("/users/session").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = formField(request, "idUser");
        const QString sid = formField(request, "sessionID");
        sendJson(response, state.withData([&](FakeData &data) {
            FakeAccount *account = data.accountById(idUser);
            if (!account || sid.trimmed().isEmpty())
                return QJsonObject{{"ID", "INVALID"}};
            // A session belonging to another account counts as unknown. Example: registering the
            // account's own session with seq 7 sets kickedBefore to 7; an unknown id while nextSeq
            // is 9 sets it to 9 and moves nextSeq on to 10.
            auto it = data.webSessions.find(sid);
            const bool known = it != data.webSessions.end() && it->idUser == account->idUser;
            // The newest registration wins: every older web session of the account is taken over.
            account->kickedBefore = known ? it->seq : data.nextSeq++;
            data.recordEvent(QStringLiteral("session-registered"), {{"idUser", idUser}, {"knownWebSession", known}});
            return QJsonObject{{"ID", "SUCCESS"}};
        }));
    });

    // The first group stops at the slash, so it holds the user id alone; the second takes the rest
    // of the path as the session id.
    http.Get(api("/users/session/check/([^/]*)/(.*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = match(request, 1);
        const QString sid = match(request, 2);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            // All three must hold: the session is signed in, belongs to the user asked about, and
            // has not been taken over by a newer registration. The null test has to come first.
            const bool valid = session && session->idUser == idUser && !data.isTakenOver(*session);
            // The account is looked up only to choose the form of the answer: "1" or "0" as text,
            // or else a bool.
            const FakeAccount *account = data.accountById(idUser);
            if (account && account->answersAsTexts)
                return QJsonObject{{"valid", valid ? "1" : "0"}};
            return QJsonObject{{"valid", valid}};
        }));
    });

    http.Get(api("/users/status/(.*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = match(request, 1);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeAccount *account = data.accountById(idUser);
            // An unknown account is reported as not locked, not as an error.
            const bool locked = account && account->locked;
            // The text form pads only the locked value with blanks and sends one spelling of the
            // key; the normal form sends the number under both isLock and IsLock.
            if (account && account->answersAsTexts)
                return QJsonObject{{"IsLock", locked ? " 1 " : "0"}};
            return QJsonObject{{"isLock", locked ? 1 : 0}, {"IsLock", locked ? 1 : 0}};
        }));
    });

    // The checks run in a fixed order and the first that fails gives the code: a wrong old
    // password together with a too short new one answers PassFail. New passwords of 6 to 50
    // characters are accepted, both ends included.
    http.Put(api("/users/changePassword").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = formField(request, "idUser");
        const QString oldPassword = formField(request, "passwordOld");
        const QString newPassword = formField(request, "passwordNew");
        sendJson(response, state.withData([&](FakeData &data) {
            FakeAccount *account = data.accountById(idUser);
            QString code;
            if (!account)
                code = QStringLiteral("USER_NOT_FOUND");
            else if (account->password != oldPassword)
                code = QStringLiteral("PassFail");
            else if (newPassword.size() < 6 || newPassword.size() > 50)
                code = QStringLiteral("PASSWORD_INVALID");
            else {
                account->password = newPassword;
                code = QStringLiteral("SUCCESS");
            }
            // Written for every outcome, with the code but without either password.
            data.recordEvent(QStringLiteral("change-password"), {{"idUser", idUser}, {"result", code}});
            // Only the spelling of the key changes here, Id in place of ID.
            if (account && account->answersAsTexts)
                return QJsonObject{{"Id", code}};
            return QJsonObject{{"ID", code}};
        }));
    });
}

// Three steps that must run in order: /code issues a code, /verify trades it for a token,
// /password spends the token. Each step trims and lower-cases the e-mail, because it is the key of
// resetCodes and is compared with the token's. The device id must also stay the same throughout.
void installPasswordResetRoutes(httplib::Server &http, FakeState &state)
{
    http.Post(api("/password-reset/code").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString email = formField(request, "email").trimmed().toLower();
        const QString deviceId = formField(request, "deviceId");
        sendJson(response, state.withData([&](FakeData &data) {
            if (!validResetEmail(email) || deviceId.isEmpty())
                return QJsonObject{{"ID", "BAD_REQUEST"}};
            // Applies only with the switch on and a code still stored for this e-mail: a new
            // request is refused after 59 seconds and allowed after 60. Once a code has been
            // verified its entry is gone, so the wait no longer applies.
            const auto previous = data.resetCodes.constFind(email);
            if (data.switches.rateLimitCodes && previous != data.resetCodes.constEnd()
                && previous->issuedAt.secsTo(QDateTime::currentDateTimeUtc()) < 60)
                return QJsonObject{{"ID", "RATE_LIMITED"}};
            const QString code = FakeState::newResetCode();
            // The entry is built anew, so wrong attempts made against an earlier code are not
            // carried over.
            data.resetCodes.insert(email, FakeResetCode{code, deviceId, QDateTime::currentDateTimeUtc()});
            // The code itself appears only in this event, not in the answer, so whoever drives the
            // reset has to take it from there. Whether the e-mail belongs to an account is not
            // looked at.
            data.recordEvent(QStringLiteral("reset-code-sent"), {{"email", email}, {"code", code}});
            // These numbers have to agree with the checks: 300 with the expiry test in /verify, 60
            // with the wait above.
            return QJsonObject{{"ID", "SUCCESS"}, {"expiresIn", 300}, {"resendAfter", 60}};
        }));
    });

    http.Post(api("/password-reset/verify").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString email = formField(request, "email").trimmed().toLower();
        const QString code = formField(request, "code");
        const QString deviceId = formField(request, "deviceId");
        sendJson(response, state.withData([&](FakeData &data) {
            auto it = data.resetCodes.find(email);
            if (it == data.resetCodes.end())
                return QJsonObject{{"ID", "CODE_INVALID"}};
            // A code can be marked expired without waiting, through its flag. By the clock it
            // still works at 300 seconds and fails from 301.
            if (it->expired || it->issuedAt.secsTo(QDateTime::currentDateTimeUtc()) > 300)
                return QJsonObject{{"ID", "CODE_EXPIRED"}};
            // Tested before the code is compared, so after five wrong attempts even the right code
            // is refused.
            if (it->wrongAttempts >= 5)
                return QJsonObject{{"ID", "TOO_MANY_ATTEMPTS"}};
            // The right code from another device counts as a wrong attempt too. The fifth one
            // raises the counter from 4 to 5 and already answers TOO_MANY_ATTEMPTS, not
            // CODE_INVALID.
            if (code != it->code || deviceId != it->deviceId) {
                ++it->wrongAttempts;
                return QJsonObject{{"ID", it->wrongAttempts >= 5 ? "TOO_MANY_ATTEMPTS" : "CODE_INVALID"}};
            }
            // A code works once; sending it again answers CODE_INVALID because no entry is left.
            // The iterator must not be used after this line.
            data.resetCodes.erase(it);
            const QString token = FakeState::randomHex(24);
            // The token is tied to the e-mail and device that passed the check, and /password
            // compares both.
            data.resetTokens.insert(token, FakeResetToken{email, deviceId});
            return QJsonObject{{"ID", "SUCCESS"}, {"resetToken", token}};
        }));
    });

    http.Put(api("/password-reset/password").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString email = formField(request, "email").trimmed().toLower();
        const QString token = formField(request, "resetToken");
        const QString deviceId = formField(request, "deviceId");
        const QString newPassword = formField(request, "passwordNew");
        sendJson(response, state.withData([&](FakeData &data) {
            auto it = data.resetTokens.find(token);
            if (it == data.resetTokens.end() || it->email != email || it->deviceId != deviceId)
                return QJsonObject{{"ID", "RESET_TOKEN_INVALID"}};
            // Comes before the token is erased, so after a password of unsuitable length the
            // client can try again with the same token.
            if (newPassword.size() < 6 || newPassword.size() > 50)
                return QJsonObject{{"ID", "PASSWORD_INVALID"}};
            // Spends the token; using it a second time answers RESET_TOKEN_INVALID.
            data.resetTokens.erase(it);
            // An e-mail without an account changes nothing but still gets SUCCESS, in line with
            // /code, which does not look for an account either.
            if (FakeAccount *account = data.accountByLogin(email))
                account->password = newPassword;
            data.recordEvent(QStringLiteral("password-reset"), {{"email", email}});
            return QJsonObject{{"ID", "SUCCESS"}};
        }));
    });
}

// The browser side of signing in. PHPSESSID carries the session id, ckid the account's idCookie
// and tkli one of its login tokens. The handlers write the response inside withData(), so their
// lambdas return nothing.
void installWebLoginRoutes(httplib::Server &http, FakeState &state)
{
    http.Get("/dang-nhap", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        const QString rmbm = cookieValue(request, QStringLiteral("rmbm"));
        const QString ckid = cookieValue(request, QStringLiteral("ckid"));
        const QString tkli = cookieValue(request, QStringLiteral("tkli"));
        state.withData([&](FakeData &data) {
            // A visitor who is already signed in goes straight to the courses, and the remember-me
            // cookies are not looked at.
            if (data.signedInSession(sid)) {
                redirect(response, "/khoa-hoc");
                return;
            }
            // Remember-me cookies: a known ckid with one of its tokens signs the visitor in.
            if (!ckid.isEmpty() || !tkli.isEmpty()) {
                for (FakeAccount &account : data.accounts) {
                    // All of it must fit: rmbm is "1", ckid is the account's idCookie and tkli is
                    // one of its tokens. The test for an empty ckid keeps a missing cookie from
                    // matching an account whose idCookie is empty. The token is not used up.
                    if (rmbm == QLatin1String("1") && !ckid.isEmpty() && account.idCookie == ckid && account.loginTokens.contains(tkli)) {
                        const FakeWebSession &session = data.newWebSession(account.idUser);
                        data.recordEvent(QStringLiteral("web-bridge"), {{"idUser", account.idUser}, {"ok", true}});
                        setCookie(response, QStringLiteral("PHPSESSID"), session.sid);
                        redirect(response, "/khoa-hoc");
                        return;
                    }
                }
                // Reached only when cookies were sent but no account matched, since a match
                // returns above. The visitor then gets the normal login page. Without either
                // cookie no event is recorded.
                data.recordEvent(QStringLiteral("web-bridge"), {{"ok", false}, {"rmbm", rmbm}});
            }
            // Gives a visitor with an unknown or absent session id a session without a user. One
            // who already has a session keeps it, so reloading the page does not pile up new ones.
            if (!data.webSessions.contains(sid))
                setCookie(response, QStringLiteral("PHPSESSID"), data.newWebSession(QString()).sid);
            sendHtml(response, loginPage(QString()));
        });
    });

    // Signs in with the form from loginPage(). A failure shows the page again with the error and
    // sets no cookies; a success sets all three and goes on to the course list.
    http.Post("/dang-nhap", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString login = formField(request, "txtEmail");
        const QString password = formField(request, "txtPassword");
        state.withData([&](FakeData &data) {
            FakeAccount *account = data.accountByLogin(login);
            const bool ok = account && !password.isEmpty() && account->password == password;
            data.recordEvent(QStringLiteral("web-form-login"), {{"login", login}, {"ok", ok}});
            if (!ok) {
                sendHtml(response, loginPage(QStringLiteral("Sai tên đăng nhập hoặc mật khẩu")));
                return;
            }
            // Each sign-in adds its own token, so a later one does not make the cookies of an
            // earlier one useless.
            const QString token = FakeState::randomHex(16);
            account->loginTokens.append(token);
            // Signing in starts a new session for the user; the one the login page handed out is
            // not turned into a signed-in one.
            setCookie(response, QStringLiteral("PHPSESSID"), data.newWebSession(account->idUser).sid);
            setCookie(response, QStringLiteral("ckid"), account->idCookie, false);
            setCookie(response, QStringLiteral("tkli"), token, false);
            redirect(response, "/khoa-hoc");
        });
    });

    // The path is a regular expression matched as a whole, so it covers /khoa-hoc with or without
    // the final slash, but not the links to single courses.
    http.Get("/khoa-hoc/?", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString sid = cookieValue(request, QStringLiteral("PHPSESSID"));
        state.withData([&](FakeData &data) {
            const FakeWebSession *session = data.signedInSession(sid);
            // Without a signed-in session the visitor is sent to the login page, where remember-me
            // cookies may sign them in and lead back here.
            if (!session) {
                redirect(response, "/dang-nhap");
                return;
            }
            sendHtml(response, courseListPage(data, session->idUser));
        });
    });
}

} // namespace

// Only registers the handlers; they run later, when requests arrive. They hold `state` by
// reference, so it must live as long as the server can still answer.
void installAccountRoutes(httplib::Server &http, FakeState &state)
{
    installApiAccountRoutes(http, state);
    installPasswordResetRoutes(http, state);
    installWebLoginRoutes(http, state);
}
