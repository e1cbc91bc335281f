#pragma once

#include "user_session.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class PreferenceStore;

// The last saved session record and the signed-in flag, in the preference store.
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

private:
    std::shared_ptr<PreferenceStore> m_preferences;
};
