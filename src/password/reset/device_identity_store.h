#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

class PreferenceStore;
class SecureStore;

// The random identity of this installation that every password-reset request carries. The
// preference store holds the primary copy, the secure store a backup from which a damaged
// primary is repaired. It is never removed, not even by sign-out.
class DeviceIdentityStore
{
public:
    static inline const QString kKey = QStringLiteral("zxr_password_reset_device_v1");

    DeviceIdentityStore(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secure);

    // The identity, created and stored on first use. Fails with AppError when a new identity
    // cannot be written to the preference store.
    QCoro::Task<QString> deviceIdentity();

    // 64 lower-case hexadecimal digits.
    static bool isWellFormed(const QString &identity);
    // 32 bytes of the system's secure random source as 64 lower-case hexadecimal digits.
    static QString newIdentity();

private:
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<SecureStore> m_secure;
};
