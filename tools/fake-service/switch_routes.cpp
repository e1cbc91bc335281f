// Domain switches under /__fake/ (POST with a JSON body; answers are JSON) and the one entry point
// that installs every domain route.
#include "domain_routes.h"
#include "fake_state.h"
#include "route_helpers.h"

using namespace fake;

namespace {

// The account named by "idUser" or "userName" of a control body.
FakeAccount *targetAccount(FakeData &data, const QJsonObject &body)
{
    // A present idUser decides alone, even when it is null or unknown; userName is read only when
    // the key is missing. The number 42 and the string "42" find the same account, but a fraction
    // such as 4.5 becomes "0" because toInt falls back to 0. The result can be null, which the
    // handlers check before use.
    const QJsonValue id = body.value(QStringLiteral("idUser"));
    if (!id.isUndefined())
        return data.accountById(id.isDouble() ? QString::number(id.toInt()) : id.toString());
    return data.accountByLogin(body.value(QStringLiteral("userName")).toString());
}

// The false "ok" is what makes control() answer with status 400.
QJsonObject failure(const QString &why)
{
    return QJsonObject{{"ok", false}, {"error", why}};
}

using Handler = std::function<QJsonObject(FakeData &, const QJsonObject &)>;

// Registers one POST switch. The handler is captured by value because the route outlives this
// call, while state is captured by reference and must live as long as the server can run the
// route.
void control(httplib::Server &http, FakeState &state, const char *route, Handler handler)
{
    http.Post(route, [&state, handler](const httplib::Request &request, httplib::Response &response) {
        const QJsonObject body = controlBody(request);
        // The handler does all its reading and changing inside withData and returns a finished
        // object, so the response is written after the data has been let go.
        const QJsonObject answer = state.withData([&](FakeData &data) { return handler(data, body); });
        // An answer without a boolean "ok" counts as success and gets 200.
        sendJson(response, answer, answer.value(QStringLiteral("ok")).toBool(true) ? 200 : 400);
    });
}

} // namespace

void installSwitchRoutes(httplib::Server &http, FakeState &state)
{
    // A sign-in of the account on another device: every web session it has now is taken over.
    control(http, state, "/__fake/kick", [](FakeData &data, const QJsonObject &body) {
        FakeAccount *account = targetAccount(data, body);
        if (!account)
            return failure(QStringLiteral("unknown account"));
        // Takes the current number and moves the counter on: with nextSeq at 7 the mark becomes 7
        // and the next number handed out is 8, so later numbers lie above the mark.
        account->kickedBefore = data.nextSeq++;
        data.recordEvent(QStringLiteral("kick"), {{"idUser", account->idUser}});
        return QJsonObject{{"ok", true}, {"idUser", account->idUser}};
    });

    // Locks or unlocks an account.
    control(http, state, "/__fake/lock", [](FakeData &data, const QJsonObject &body) {
        FakeAccount *account = targetAccount(data, body);
        if (!account)
            return failure(QStringLiteral("unknown account"));
        // A missing value locks, and so does one that is not a boolean, such as the string
        // "false". Only a JSON false unlocks.
        account->locked = body.value(QStringLiteral("locked")).toBool(true);
        return QJsonObject{{"ok", true}, {"idUser", account->idUser}, {"locked", account->locked}};
    });

    control(http, state, "/__fake/pause", [](FakeData &data, const QJsonObject &body) {
        // Going through QVariant lets courseId be the number 12 or the string "12". A plain
        // toString() would turn the number into an empty string.
        FakeCourse *course = data.course(body.value(QStringLiteral("courseId")).toVariant().toString());
        if (!course)
            return failure(QStringLiteral("unknown course"));
        // As with the lock, a body without the flag pauses the course; resuming needs an explicit
        // false.
        course->paused = body.value(QStringLiteral("paused")).toBool(true);
        return QJsonObject{{"ok", true}, {"courseId", course->id}, {"paused", course->paused}};
    });

    // Sets the remaining views of a course, for one account or for the course as a whole. With
    // {"courseId": 12, "views": 3} the default becomes 3; adding "idUser": 5 stores 3 for that
    // account alone and leaves the default as it was.
    control(http, state, "/__fake/views", [](FakeData &data, const QJsonObject &body) {
        FakeCourse *course = data.course(body.value(QStringLiteral("courseId")).toVariant().toString());
        // The type check keeps a missing or textual count from being read as 0. A fraction passes
        // it, and toInt then gives 0.
        if (!course || !body.value(QStringLiteral("views")).isDouble())
            return failure(QStringLiteral("need courseId and views"));
        const int views = body.value(QStringLiteral("views")).toInt();
        // The mere presence of either key selects the single-account path, so an unknown account
        // is an error and doesn't fall through to changing the whole course.
        if (body.contains(QStringLiteral("idUser")) || body.contains(QStringLiteral("userName"))) {
            FakeAccount *account = targetAccount(data, body);
            if (!account)
                return failure(QStringLiteral("unknown account"));
            course->viewsLeft.insert(account->idUser, views);
        } else {
            // Earlier per-account counts must go, or they would outlast the new course-wide
            // number.
            course->viewsLeft.clear();
            course->viewsLeftDefault = views;
        }
        return QJsonObject{{"ok", true}, {"courseId", course->id}, {"views", views}};
    });

    // The courses an account owns from now on (a course bought, or taken away).
    control(http, state, "/__fake/owned", [](FakeData &data, const QJsonObject &body) {
        FakeAccount *account = targetAccount(data, body);
        if (!account || !body.value(QStringLiteral("courseIds")).isArray())
            return failure(QStringLiteral("need an account and courseIds"));
        // The new list replaces the old one, so an empty array takes every course away. Clearing
        // waits until the checks have passed, which leaves the list untouched on a refused
        // request. Ids are stored in the given order without being looked up among the courses.
        account->courseIds.clear();
        for (const QJsonValue &id : body.value(QStringLiteral("courseIds")).toArray())
            account->courseIds.append(id.toVariant().toString());
        return QJsonObject{{"ok", true}, {"idUser", account->idUser}, {"courseIds", QJsonArray::fromStringList(account->courseIds)}};
    });

    // A video taken out of its course's content.
    control(http, state, "/__fake/remove-video", [](FakeData &data, const QJsonObject &body) {
        const QString videoId = body.value(QStringLiteral("videoId")).toVariant().toString();
        // The loops use references so that the removal reaches the stored lists and not copies.
        for (FakeCourse &course : data.courses) {
            for (FakeChapter &chapter : course.chapters) {
                for (FakeLesson &lesson : chapter.lessons) {
                    // Removes all entries with this id from one lesson, and the search ends at the
                    // first lesson that had any. The same id in a later lesson stays until the
                    // call is repeated; once none is left, the answer is "unknown video".
                    const auto removed = lesson.videos.removeIf([&](const FakeVideo &v) { return v.id == videoId; });
                    if (removed > 0)
                        return QJsonObject{{"ok", true}, {"courseId", course.id}, {"videoId", videoId}};
                }
            }
        }
        return failure(QStringLiteral("unknown video"));
    });

    // Chooses the takeover variant, or switches takeover off by storing a null string.
    control(http, state, "/__fake/takeover", [](FakeData &data, const QJsonObject &body) {
        const QString variant = body.value(QStringLiteral("variant")).toString(QStringLiteral("both"));
        static const QStringList known{QString(), QStringLiteral("both"), QStringLiteral("lenlut"), QStringLiteral("other-device")};
        // The variant is checked even when "enabled" is false, so turning the switch off with an
        // unknown variant is refused and changes nothing.
        if (!known.contains(variant))
            return failure(QStringLiteral("variant: both, lenlut, other-device"));
        data.switches.takeover = body.value(QStringLiteral("enabled")).toBool(true) ? variant : QString();
        return QJsonObject{{"ok", true}, {"takeover", data.switches.takeover}};
    });

    control(http, state, "/__fake/block", [](FakeData &data, const QJsonObject &body) {
        const QString phrase = body.value(QStringLiteral("phrase")).toString();
        // The null entry lets a body without "phrase" pass; like "none", it clears the block.
        static const QStringList known{QString(), QStringLiteral("none"), QStringLiteral("mobile"), QStringLiteral("security"), QStringLiteral("forbidden")};
        if (!known.contains(phrase))
            return failure(QStringLiteral("phrase: none, mobile, security, forbidden"));
        data.switches.block = phrase == QLatin1String("none") ? QString() : phrase;
        return QJsonObject{{"ok", true}, {"block", data.switches.block}};
    });

    control(http, state, "/__fake/cookie-bridge", [](FakeData &data, const QJsonObject &body) {
        const QString mode = body.value(QStringLiteral("mode")).toString(QStringLiteral("ok"));
        // Has no null entry, unlike the two lists above. A missing mode becomes "ok", but an empty
        // string is refused.
        static const QStringList known{QStringLiteral("ok"), QStringLiteral("empty"), QStringLiteral("only-idcookie"), QStringLiteral("rejected")};
        if (!known.contains(mode))
            return failure(QStringLiteral("mode: ok, empty, only-idcookie, rejected"));
        data.switches.cookieBridge = mode;
        return QJsonObject{{"ok", true}, {"mode", mode}};
    });

    control(http, state, "/__fake/tkx", [](FakeData &data, const QJsonObject &body) {
        // The default here is false, the opposite of lock and pause: an empty body turns the
        // requirement off.
        data.switches.requireTkx = body.value(QStringLiteral("require")).toBool(false);
        return QJsonObject{{"ok", true}, {"require", data.switches.requireTkx}};
    });

    // The code "e-mailed" to an address, or with {"expire": true} the code made stale.
    control(http, state, "/__fake/reset-code", [](FakeData &data, const QJsonObject &body) {
        // The comparisons below are exact, so the address is brought to trimmed lower case first;
        // stored addresses match only in that form.
        const QString email = body.value(QStringLiteral("email")).toString().trimmed().toLower();
        // Touched only when the key is present, so simply asking for a code leaves the limit as it
        // is. It is handled before the lookup and therefore works without a known address.
        if (body.contains(QStringLiteral("rateLimit")))
            data.switches.rateLimitCodes = body.value(QStringLiteral("rateLimit")).toBool();
        // The reset tokens of that address stop working (as after the service's own time limit).
        int tokensExpired = 0;
        if (body.value(QStringLiteral("expireTokens")).toBool()) {
            // erase() returns the entry after the removed one, so the iterator advances by hand
            // only when an entry is kept. Advancing in both cases would skip entries.
            for (auto token = data.resetTokens.begin(); token != data.resetTokens.end();) {
                if (token->email == email) {
                    token = data.resetTokens.erase(token);
                    ++tokensExpired;
                } else {
                    ++token;
                }
            }
        }
        // Having no code is still a success, with "code" null and no "expired" or "wrongAttempts"
        // field. The token count is reported either way, since tokens are handled independently of
        // codes.
        auto it = data.resetCodes.find(email);
        if (it == data.resetCodes.end())
            return QJsonObject{{"ok", true}, {"email", email}, {"code", QJsonValue::Null}, {"tokensExpired", tokensExpired}};
        // The code is only marked and still comes back in the answer; no later call to this route
        // clears the mark.
        if (body.value(QStringLiteral("expire")).toBool())
            it->expired = true;
        return QJsonObject{{"ok", true}, {"email", email}, {"code", it->code}, {"expired", it->expired},
                           {"wrongAttempts", it->wrongAttempts}, {"tokensExpired", tokensExpired}};
    });

    // What happened on the service side: sign-ins, bridges, X-Tkx checks, reports, clicks.
    http.Get("/__fake/events", [&state](const httplib::Request &, httplib::Response &response) {
        // Reading doesn't empty the list, so a second request sees the earlier events again.
        sendJson(response, state.withData([](FakeData &data) { return data.events; }));
    });

    http.Get("/__fake/state", [&state](const httplib::Request &, httplib::Response &response) {
        // The whole snapshot is built in one withData call, so its sections are read together and
        // not in separate visits to the data.
        sendJson(response, state.withData([](FakeData &data) {
            QJsonArray accounts;
            for (const FakeAccount &a : data.accounts) {
                QJsonArray sessions;
                // Sessions are listed under the account with the same idUser; one that matches no
                // account doesn't appear. Whether a session is taken over is worked out at the
                // time of the request.
                for (const FakeWebSession &s : data.webSessions)
                    if (s.idUser == a.idUser)
                        sessions.append(QJsonObject{{"sid", s.sid}, {"takenOver", data.isTakenOver(s)}});
                accounts.append(QJsonObject{{"idUser", a.idUser}, {"userName", a.userName}, {"password", a.password},
                                            {"locked", a.locked}, {"webSessions", sessions}});
            }
            QJsonArray courses;
            // "viewsLeft" is the course default. Counts set for single accounts through the views
            // switch don't show here.
            for (const FakeCourse &c : data.courses)
                courses.append(QJsonObject{{"id", c.id}, {"paused", c.paused}, {"viewsLeft", c.viewsLeftDefault}});
            QJsonArray streams;
            // An explicit iterator is needed because the token is the map key, which a range-based
            // for would not give.
            for (auto it = data.streams.cbegin(); it != data.streams.cend(); ++it)
                streams.append(QJsonObject{{"tokenTwo", it.key()}, {"videoId", it->videoId}, {"watchReports", it->watchReports}});
            return QJsonObject{{"accounts", accounts}, {"courses", courses}, {"streams", streams},
                               {"takeover", data.switches.takeover}, {"block", data.switches.block},
                               {"cookieBridge", data.switches.cookieBridge}, {"requireTkx", data.switches.requireTkx}};
        }));
    });
}

// httplib tries the handlers of a method in the order they were added and runs the first whose
// pattern matches, so the order of these calls is part of the routing. Both arguments are passed
// on by reference, and state must outlive the server's use of the routes.
void installDomainRoutes(httplib::Server &http, FakeState &state)
{
    installAccountRoutes(http, state);
    installCourseRoutes(http, state);
    installUpdateRoutes(http, state);
    installMediaRoutes(http, state);   // before the player page: "/khoa-hoc/stream/..." looks like one
    installPlayerRoutes(http, state);  // ends with the catch-all "/courses/{course}/{user}"
    installSwitchRoutes(http, state);
}
