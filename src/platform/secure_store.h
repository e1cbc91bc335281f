#pragma once

#include "core/app_error.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// The platform's failure to read, write or delete a secret (no keyring, locked keyring, ...).
class SecureStoreError : public AppError
{
public:
    using AppError::AppError;
};

// The platform did not answer within the limit (a locked keyring that can show no prompt, a
// stuck keyring daemon). Callers treat it like any other failure of the store.
class SecureStoreTimeout : public SecureStoreError
{
public:
    using SecureStoreError::SecureStoreError;
};

// Encrypted text values under text keys, bound to the user and kept across runs. Every access of
// the app goes through one instance, so the platform options are the same everywhere.
class SecureStore
{
public:
    virtual ~SecureStore() = default;

    // The stored value, or nullopt when the key holds nothing. Fails with SecureStoreError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Fails with SecureStoreError.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that holds nothing succeeds. Fails with SecureStoreError.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The secure store over QtKeychain (Secret Service on Linux, Credential Manager on Windows,
// Keychain on macOS). Its plain-text fallback stays off: without a keyring the store fails.
// Every access waits at most `answerLimit` for the platform; after that it fails with
// SecureStoreTimeout, so sign-in, restore and sign-out go on as for a store that failed.
class KeychainSecureStore : public SecureStore
{
public:
    // The service name under which every key of the app is filed in the keyring.
    static QString defaultServiceName();
    // Long enough to type a keyring password into an unlock prompt.
    static constexpr std::chrono::milliseconds kDefaultAnswerLimit{20000};

    explicit KeychainSecureStore(QString serviceName = defaultServiceName(),
                                 std::chrono::milliseconds answerLimit = kDefaultAnswerLimit);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_serviceName;
    std::chrono::milliseconds m_answerLimit;
};
