#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class PreferenceStore;
class SecureStore;

struct RememberedCredentials {
    QString userName;
    QString password;
    bool operator==(const RememberedCredentials &) const = default;
};

// The remembered user name and password. The name is kept in the preference store and in the
// secure store; the password only in the secure store. No operation fails: secure-store
// failures are written to the developer log instead.
class CredentialsStore
{
public:
    static inline const QString kUserKey = QStringLiteral("zxr_remembered_user");
    static inline const QString kPasswordKey = QStringLiteral("zxr_remembered_pass");

    CredentialsStore(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secure);

    QCoro::Task<> save(QString userName, QString password);
    QCoro::Task<std::optional<RememberedCredentials>> read();
    QCoro::Task<> clear();

    // Whether the last read found nothing because the secure store gave no answer in time (as
    // opposed to nothing being remembered): the start-up restore tells the student.
    bool lastReadUnanswered() const { return m_lastReadUnanswered; }

private:
    std::shared_ptr<PreferenceStore> m_preferences;
    std::shared_ptr<SecureStore> m_secure;
    bool m_lastReadUnanswered = false;
};
