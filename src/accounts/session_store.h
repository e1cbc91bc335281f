#pragma once

#include "user_session.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class PreferenceStore;

// The last saved session record and the signed-in flag, in the preference store. The record's
// web session credentials (idCookie, tokenLogin, phpSessionId) are kept in memory for the run and
// written as null: start-up clears the stored session and signs in again, so on disk they would
// never be used, only exposed.
class SessionStore
{
public:
    static inline const QString kSessionKey = QStringLiteral("zxr_user_session");
    static inline const QString kLoggedInKey = QStringLiteral("zxr_is_logged_in");

    explicit SessionStore(std::shared_ptr<PreferenceStore> preferences);

    // The stored session; none when nothing usable is stored (corrupt, foreign, or no idUser).
    std::optional<UserSession> read() const;
    // Fails with AppError when the preference file cannot be written.
    QCoro::Task<> save(UserSession session);
    QCoro::Task<> clear();

    // The record as it is written: the web session credentials left out.
    static UserSession withoutCredentials(UserSession session);

private:
    std::shared_ptr<PreferenceStore> m_preferences;
    std::optional<UserSession> m_saved; // the last save of this run, credentials included
};
