#pragma once

#include "backend/web_cookie_state.h"
#include "user_session.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QString>

#include <memory>

class WebSessionClient;

// The two ways to get a signed-in session on the web site, on top of the web channel: the cookie
// bridge (plant the API's login cookies, let the site turn them into a PHP session) and the
// site's own login form.
class WebSignIn
{
public:
    explicit WebSignIn(std::shared_ptr<WebSessionClient> web);

    // Fails with WebSessionError (or the failure of the jar).
    QCoro::Task<WebCookieState> bridge(UserSession session);
    QCoro::Task<WebCookieState> formLogin(QString userName, QString password);

    // The five cookies the bridge plants, in order, each for path "/" until `expiry`.
    static QList<QNetworkCookie> bridgeCookies(const UserSession &session, const QDateTime &expiry);

private:
    std::shared_ptr<WebSessionClient> m_web;
};
