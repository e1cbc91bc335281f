/*
 * Finds or creates the identity sent with password resets. The lookup goes from the primary copy
 * to the secure backup and then to a fresh random value, and each candidate must pass the same
 * format check. A failing secure store is logged and passed over, whereas a new identity that the
 * preference store refuses is an error.
 */
#include "device_identity_store.h"

#include "accounts/accounts_log.h"
#include "core/app_error.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>

DeviceIdentityStore::DeviceIdentityStore(std::shared_ptr<PreferenceStore> preferences,
                                         std::shared_ptr<SecureStore> secure)
    : m_preferences(std::move(preferences)), m_secure(std::move(secure))
{
}

bool DeviceIdentityStore::isWellFormed(const QString &identity)
{
    // Anchored at both ends of the text: "$" alone also matches before a final line end.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    return pattern.match(identity).hasMatch();
}

QString DeviceIdentityStore::newIdentity()
{
    // 8 words of 4 bytes make 32 bytes, which toHex() writes as 64 digits, the length
    // isWellFormed() asks for.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char *>(words.data()), int(sizeof(words)));
    return QString::fromLatin1(bytes.toHex());
}

QCoro::Task<QString> DeviceIdentityStore::deviceIdentity()
{
    // Copies: the caller may drop this store while the keyring answers.
    const std::shared_ptr<PreferenceStore> preferences = m_preferences;
    const std::shared_ptr<SecureStore> secure = m_secure;

    // A missing value becomes empty text and fails the check, so it takes the same path as a
    // damaged one.
    const QString primary = preferences->getString(kKey).value_or(QString());
    if (isWellFormed(primary))
        co_return primary;

    std::optional<QString> backup;
    try {
        backup = co_await secure->read(kKey);
    } catch (const std::exception &e) {
        qCWarning(lcAccounts).noquote() << QStringLiteral("DeviceIdentityStore secure read failed: ") + errorText(e);
    }
    // The backup is used only once it is written back as the primary; otherwise the code goes on
    // to a new identity.
    if (backup && isWellFormed(*backup) && preferences->setString(kKey, *backup))
        co_return *backup;

    const QString identity = newIdentity();
    // The primary is stored before the backup and must succeed, or the next call would find no
    // primary to return.
    if (!preferences->setString(kKey, identity))
        throw AppError(QStringLiteral("Cannot persist password-reset device identity"));
    try {
        co_await secure->write(kKey, identity);
    } catch (const std::exception &e) {
        // The preference copy is enough to go on; the backup only repairs a damaged one.
        qCWarning(lcAccounts).noquote() << QStringLiteral("DeviceIdentityStore secure write failed: ") + errorText(e);
    }
    co_return identity;
}
