#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>

// Everything the fake service remembers between requests: accounts, web sessions, the catalogue,
// play tokens, stream grants, reset codes and the switches set through /__fake/. Handlers run on
// httplib's worker threads, so every access goes through withData(), which holds the mutex.
struct FakeAccount
{
    QString idUser;
    QString userName;
    QString password;
    QString name;
    QString email;
    QString messengerGroupUrl;
    QString zaloGroupUrl;
    QStringList courseIds;
    bool locked = false;
    bool answersAsTexts = false;   // login/status answers with numbers written as texts
    QString idCookie;              // value of the site cookie "ckid"
    QStringList loginTokens;       // "tkli" values handed out by /users/cookie/
    QString lastTks;               // per-sign-in key of the last API login (X-Tkx key)
    quint64 kickedBefore = 0;      // web sessions with a smaller sequence number are taken over
};

struct FakeWebSession
{
    QString sid;
    QString idUser;                // empty: anonymous visitor
    quint64 seq = 0;
};

struct FakeResource
{
    QString id;
    QString name;
    QString link;                  // "Link" in the course content
    QString endpointLink;          // "link" of /courses/resources/; "{web}" stands for the site root
    QJsonValue downloaded;
};

struct FakeVideo
{
    QString id;
    QString name;
    QString duration;
    QString media;                 // "short" or "long" under --media
    QString idVideoPlay;           // playlist name without extension
    QString playKeyForm;           // how /courses/videoplay/ answers: idVideoPlay, IdVideoPlay, m3u8, none
    bool pageBareName = false;     // page writes the playlist without ".m3u8"
    int viewState = 0;
    bool idAsNumber = false;
    QJsonArray overlays;
};

struct FakeLesson
{
    QString id;
    QString title;
    QString duration;
    QList<FakeVideo> videos;
    QList<FakeResource> resources;
};

struct FakeChapter
{
    QString id;
    QString name;
    QString describes;
    QString duration;
    QList<FakeLesson> lessons;
};

struct FakeCourse
{
    QString id;
    QString name;
    QString describes;
    QString avatar;
    QString trainer;
    int videoWatched = 0;
    int totalVideo = 0;
    int ratio = 0;
    int durationHours = 0;
    int viewsGranted = 0;
    int viewsLeftDefault = 0;
    QHash<QString, int> viewsLeft; // per idUser, set through /__fake/views
    bool paused = false;
    QString keyForm;               // "upper" (IDCourses/Name/View/Views) or "lower" (id/name/view/views, texts)
    QList<FakeChapter> chapters;

    int viewsLeftFor(const QString &idUser) const { return viewsLeft.value(idUser, viewsLeftDefault); }
    const FakeVideo *findVideo(const QString &videoId) const;
};

struct FakePlayToken
{
    QString idUser;
    QString sid;
    bool used = false;
};

struct FakeStream
{
    QString idUser;
    QString sid;
    QString courseId;
    QString videoId;
    QString idVideoPlay;
    QString media;
    int watchReports = 0;
};

struct FakeResetCode
{
    QString code;
    QString deviceId;
    QDateTime issuedAt;
    bool expired = false;
    int wrongAttempts = 0;
};

struct FakeResetToken
{
    QString email;
    QString deviceId;
};

struct FakeSwitches
{
    QString takeover;              // "", "both", "lenlut", "other-device": every player page shows it
    QString block;                 // "", "mobile", "security", "forbidden"
    QString cookieBridge = QStringLiteral("ok"); // ok, empty, only-idcookie, rejected
    bool requireTkx = false;       // a player page request without X-Tkx is blocked too
    bool rateLimitCodes = false;   // a second reset code within resendAfter is RATE_LIMITED
    QString mobileUpdate = QStringLiteral("up-to-date"); // up-to-date, required, incomplete, error, 404
    QJsonObject mobilePayload;     // fields laid over the mode's payload
    QString desktopVersion = QStringLiteral("1.0.0"); // the release the desktop feed offers
};

struct FakeData
{
    QString mediaDir;
    bool demo = false;
    QMap<QString, FakeAccount> accounts;          // by idUser
    QList<FakeCourse> courses;
    QHash<QString, FakeWebSession> webSessions;   // by PHPSESSID
    QHash<QString, FakePlayToken> playTokens;
    QHash<QString, FakeStream> streams;           // by tokenTwo
    // The second media host (a CDN on 127.0.0.2, same port), when it runs; and how the service's
    // own media route sends segments there: "listed" (absolute addresses in the playlist),
    // "redirect" (a 302 per segment) or "" (not at all).
    QString cdnOrigin;
    QString cdnMode;
    QHash<QString, FakeResetCode> resetCodes;     // by e-mail
    QHash<QString, FakeResetToken> resetTokens;
    FakeSwitches switches;
    QJsonArray events;
    quint64 nextSeq = 1;

    FakeAccount *accountById(const QString &idUser);
    FakeAccount *accountByLogin(const QString &userNameOrEmail);
    FakeCourse *course(const QString &courseId);
    // The web session named by the request's PHPSESSID if it belongs to a signed-in account.
    const FakeWebSession *signedInSession(const QString &sid) const;
    bool isTakenOver(const FakeWebSession &session) const;
    FakeWebSession &newWebSession(const QString &idUser);
    void recordEvent(const QString &type, QJsonObject fields);
};

class FakeState
{
public:
    FakeState();

    void configure(const QString &mediaDir, bool demo);
    // Back to the start: test accounts, catalogue, no sessions, switches off.
    void reset();

    template <typename F>
    auto withData(F &&f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_data);
    }

    static QString randomHex(int bytes);
    // A new code that the fake "e-mails" for a password reset: six capital letters and digits,
    // shown in the event log (and on standard error) and by the reset-code control route.
    static QString newResetCode();

private:
    std::mutex m_mutex;
    FakeData m_data;
};

// Fills accounts and catalogue (demo_data.cpp).
void loadCatalogue(FakeData &data);
