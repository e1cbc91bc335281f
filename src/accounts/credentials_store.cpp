#include "credentials_store.h"

#include "accounts_log.h"
#include "core/app_error.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"

namespace {

bool isFilled(const std::optional<QString> &value)
{
    return value.has_value() && !value->isEmpty();
}

void logFailure(const char *prefix, const std::exception &error)
{
    qCWarning(lcAccounts).noquote() << QLatin1String(prefix) + errorText(error);
}

} // namespace

CredentialsStore::CredentialsStore(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secure)
    : m_preferences(std::move(preferences)), m_secure(std::move(secure))
{
}

QCoro::Task<> CredentialsStore::save(QString userName, QString password)
{
    const QString trimmed = userName.trimmed();
    m_preferences->setString(kUserKey, trimmed);
    // A password never stays in the preference file.
    m_preferences->remove(kPasswordKey);
    try {
        co_await m_secure->write(kUserKey, trimmed);
        co_await m_secure->write(kPasswordKey, password);
    } catch (const std::exception &e) {
        logFailure("CredentialsStore secure mirror write failed: ", e);
    }
}

QCoro::Task<std::optional<RememberedCredentials>> CredentialsStore::read()
{
    m_lastReadUnanswered = false;
    const std::optional<QString> legacyUser = m_preferences->getString(kUserKey);
    const std::optional<QString> legacyPassword = m_preferences->getString(kPasswordKey);
    if (isFilled(legacyUser) && isFilled(legacyPassword)) {
        // An earlier version kept the password in the preference file: move it to the secure
        // store, and drop the plain copy only once the secure one exists.
        try {
            co_await m_secure->write(kUserKey, *legacyUser);
            co_await m_secure->write(kPasswordKey, *legacyPassword);
            m_preferences->remove(kPasswordKey);
        } catch (const std::exception &e) {
            logFailure("CredentialsStore secure mirror write failed: ", e);
        }
        co_return RememberedCredentials{*legacyUser, *legacyPassword};
    }
    try {
        const std::optional<QString> userName = co_await m_secure->read(kUserKey);
        const std::optional<QString> password = co_await m_secure->read(kPasswordKey);
        if (!isFilled(userName) || !isFilled(password))
            co_return std::nullopt;
        m_preferences->setString(kUserKey, *userName);
        co_return RememberedCredentials{*userName, *password};
    } catch (const SecureStoreTimeout &e) {
        m_lastReadUnanswered = true;
        logFailure("CredentialsStore secure read failed: ", e);
    } catch (const std::exception &e) {
        logFailure("CredentialsStore secure read failed: ", e);
    }
    co_return std::nullopt;
}

QCoro::Task<> CredentialsStore::clear()
{
    m_preferences->remove(kUserKey);
    m_preferences->remove(kPasswordKey);
    // Both removals start before either is awaited: a store that leaves one unanswered still gets
    // the other, and a sign-out waits out the store's limit once, not once per key. The password
    // goes first, as the keyring handles its requests in the order they come.
    QCoro::Task<> password = m_secure->remove(kPasswordKey);
    QCoro::Task<> userName = m_secure->remove(kUserKey);
    try {
        co_await std::move(password);
    } catch (const std::exception &) {
    }
    try {
        co_await std::move(userName);
    } catch (const std::exception &) {
    }
}
