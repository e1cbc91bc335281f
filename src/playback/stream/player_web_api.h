#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class WebSessionClient;

// The player's operations on the web site, over the web channel and its cookie jar: the play
// token, the lesson player page and the three reports.
class PlayerWebApi
{
public:
    explicit PlayerWebApi(std::shared_ptr<WebSessionClient> web);

    // GET /token-video-one. Fails with WebSessionError when the site does not hand out a token.
    QCoro::Task<QString> fetchPlayToken();
    // GET the lesson page, signed with X-Tkx when a signature is given. Fails with
    // WebSessionError or SessionKickedError when the site refuses to show it.
    QCoro::Task<QString> fetchPlayerPage(QString courseId, QString videoId, QString playToken,
                                         std::optional<QString> signature);

    // Fails with SessionKickedError when the answer says the session was taken over.
    QCoro::Task<> reportWatchTime(QString tokenTwo);
    QCoro::Task<> reportVideoEnded(QString courseId, QString videoId);
    // Transport failures are swallowed.
    QCoro::Task<> reportOverlayClick(QString overlayId, QString videoId);

    WebSessionClient &web() const { return *m_web; }

private:
    std::shared_ptr<WebSessionClient> m_web;
};
