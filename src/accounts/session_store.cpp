/*
 * Keeps the session as compact JSON in the preference store and its full form in memory. save()
 * writes the stripped record and remembers the whole one, read() parses the stored text and
 * prefers the remembered session when the two match, and clear() drops both. A refused write
 * reaches the awaiting caller as AppError.
 */
#include "session_store.h"

#include "core/app_error.h"
#include "platform/preference_store.h"

#include <QJsonDocument>

namespace {

void ensureWritten(bool written, const QString &key)
{
    if (!written)
        throw AppError(QStringLiteral("SessionStore: could not write %1").arg(key));
}

} // namespace

SessionStore::SessionStore(std::shared_ptr<PreferenceStore> preferences) : m_preferences(std::move(preferences)) {}

std::optional<UserSession> SessionStore::read() const
{
    const std::optional<QString> text = m_preferences->getString(kSessionKey);
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    UserSession session = UserSession::fromJson(document.object());
    if (session.idUser.isEmpty())
        return std::nullopt;
    // The stored text decides: credentials come back only if the record on disk equals the last
    // save without them. In a new run m_saved is empty, so the parsed record is returned as it
    // stands.
    if (m_saved && session == withoutCredentials(*m_saved))
        return m_saved;
    return session;
}

UserSession SessionStore::withoutCredentials(UserSession session)
{
    session.idCookie.reset();
    session.tokenLogin.reset();
    session.phpSessionId.reset();
    return session;
}

QCoro::Task<> SessionStore::save(UserSession session)
{
    const QString json = QString::fromUtf8(QJsonDocument(withoutCredentials(session).toJson()).toJson(QJsonDocument::Compact));
    ensureWritten(m_preferences->setString(kSessionKey, json), kSessionKey);
    // Reached only once the record is written, so a failed write leaves the previous m_saved in
    // place.
    m_saved = std::move(session);
    ensureWritten(m_preferences->setBool(kLoggedInKey, true), kLoggedInKey);
    co_return;
}

QCoro::Task<> SessionStore::clear()
{
    m_saved.reset();
    ensureWritten(m_preferences->remove(kSessionKey), kSessionKey);
    ensureWritten(m_preferences->setBool(kLoggedInKey, false), kLoggedInKey);
    co_return;
}
