/*
 * Sends the account requests through one shared client and hands back the response bodies
 * undecoded. Sign-in, session registration and password change go out as PUT forms with named
 * fields; the lookups are GETs that carry their identifiers in the path. Failures of the client
 * pass through to whoever awaits the task.
 */
#include "auth_api.h"

#include "backend/api_client.h"
#include "backend/form_fields.h"

AuthApi::AuthApi(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Each operation copies the client first: the caller may drop this AuthApi while it waits.
// Form fields are built before the co_await (g++ 12 mishandles braced lists inside one).

QCoro::Task<QString> AuthApi::login(QString userName, QString password, QString tks, QString pf,
                                    std::optional<QString> av)
{
    // QCoro tasks start running at the call, so this copy is made while the object still exists
    // and keeps the client alive across the wait.
    auto client = m_client;
    FormFields fields;
    // Plain values are wrapped in an optional too, so that they share one pair type with `av`, the
    // field that may hold none.
    fields << qMakePair(QStringLiteral("userName"), std::optional<QString>(userName))
           << qMakePair(QStringLiteral("password"), std::optional<QString>(password))
           << qMakePair(QStringLiteral("tks"), std::optional<QString>(tks))
           << qMakePair(QStringLiteral("pf"), std::optional<QString>(pf))
           << qMakePair(QStringLiteral("av"), av);
    co_return co_await client->putForm(QStringLiteral("/users/login"), std::move(fields));
}

QCoro::Task<QString> AuthApi::cookie(QString idUser)
{
    auto client = m_client;
    co_return co_await client->get(QStringLiteral("/users/cookie/") + encodePathSegment(idUser));
}

// The parameters are taken by value because the coroutine keeps its own copies; references to a
// caller's temporaries could dangle once it waits.
QCoro::Task<QString> AuthApi::registerSession(QString idUser, QString sessionID)
{
    auto client = m_client;
    FormFields fields;
    fields << qMakePair(QStringLiteral("idUser"), std::optional<QString>(idUser))
           << qMakePair(QStringLiteral("sessionID"), std::optional<QString>(sessionID));
    co_return co_await client->putForm(QStringLiteral("/users/session"), std::move(fields));
}

QCoro::Task<QString> AuthApi::checkSession(QString idUser, QString sessionId)
{
    auto client = m_client;
    // The two identifiers are encoded separately and the slash is added raw, since it has to stay
    // a separator between them.
    co_return co_await client->get(QStringLiteral("/users/session/check/") + encodePathSegment(idUser)
                                   + QLatin1Char('/') + encodePathSegment(sessionId));
}

QCoro::Task<QString> AuthApi::status(QString idUser)
{
    auto client = m_client;
    co_return co_await client->get(QStringLiteral("/users/status/") + encodePathSegment(idUser));
}

QCoro::Task<QString> AuthApi::changePassword(QString idUser, QString passwordOld, QString passwordNew)
{
    auto client = m_client;
    FormFields fields;
    fields << qMakePair(QStringLiteral("idUser"), std::optional<QString>(idUser))
           << qMakePair(QStringLiteral("passwordOld"), std::optional<QString>(passwordOld))
           << qMakePair(QStringLiteral("passwordNew"), std::optional<QString>(passwordNew));
    co_return co_await client->putForm(QStringLiteral("/users/changePassword"), std::move(fields));
}
