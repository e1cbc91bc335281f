/*
 * Joins the repository's sign-in with the remembered credentials and checks the change-password
 * form before anything is sent. At start-up restore() reads the credentials, clears the old
 * session and signs in again, so a stored session is not reused as it stands. Methods that wait
 * hold their own reference to the repository, which lets them finish after this object is gone.
 */
#include "auth_service.h"

#include "auth_error.h"
#include "auth_repository.h"

QString AuthService::keyringUnansweredMessage()
{
    return QStringLiteral("Không đọc được thông tin đăng nhập đã lưu vì kho mật khẩu của hệ thống không phản hồi. "
                          "Vui lòng đăng nhập lại.");
}

AuthService::AuthService(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}

QCoro::Task<UserSession> AuthService::signIn(QString userName, QString password, bool remember)
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    // Throws on failure, so a rejected attempt leaves the remembered credentials untouched.
    UserSession session = co_await repository->signIn(userName, password);
    if (remember)
        co_await repository->credentials().save(userName, password);
    else
        co_await repository->credentials().clear();
    co_return session;
}

QCoro::Task<std::optional<UserSession>> AuthService::restore()
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    const std::optional<RememberedCredentials> remembered = co_await repository->credentials().read();
    // Asked right after the read it refers to, before other calls reach the store. It tells an
    // empty store from one that did not reply, as both give none.
    const bool keyringUnanswered = !remembered && repository->credentials().lastReadUnanswered();
    // Clears cookies, session and key but, with false, not the credentials just read. It runs
    // before the checks below, so every outcome starts without the old session.
    co_await repository->signOut(false);
    if (keyringUnanswered)
        throw AuthError(keyringUnansweredMessage());
    if (!remembered)
        co_return std::nullopt;
    // The failure is carried out of the catch blocks because the clean-up after them has to
    // co_await.
    std::exception_ptr failure;
    bool authFailure = false;
    try {
        co_return co_await repository->signIn(remembered->userName, remembered->password);
    } catch (const AuthError &) {
        failure = std::current_exception();
        authFailure = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // A sign-in can fail halfway, for example after cookies were set, so the local state is
    // cleared again.
    co_await repository->signOut(false);
    // Only an AuthError has a message meant for the student; other failures return none, and the
    // login page opens without one.
    if (authFailure)
        std::rethrow_exception(failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<RememberedCredentials>> AuthService::rememberedCredentials()
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    co_return co_await repository->credentials().read();
}

QCoro::Task<> AuthService::signOut(bool forgetCredentials)
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    co_await repository->signOut(forgetCredentials);
}

std::optional<QString> AuthService::changePasswordError(const QString &oldPassword, const QString &newPassword,
                                                        const QString &confirmation)
{
    if (oldPassword.isEmpty())
        return QStringLiteral("Vui lòng nhập mật khẩu cũ");
    if (newPassword.isEmpty())
        return QStringLiteral("Vui lòng nhập mật khẩu mới");
    if (confirmation.isEmpty())
        return QStringLiteral("Vui lòng nhập mật khẩu xác nhận");
    // Both limits are included: 6 and 50 pass, 5 and 51 fail. The length is tested before the
    // comparisons, so old "abc", new "abc" reports the length and not the repeated password.
    if (newPassword.size() < 6 || newPassword.size() > 50)
        return QStringLiteral("Độ dài mật khẩu mới phải từ 6 đến 50 ký tự.");
    if (newPassword == oldPassword)
        return QStringLiteral("Mật khẩu mới phải khác mật khẩu cũ");
    if (confirmation != newPassword)
        return QStringLiteral("Mật khẩu xác nhận không trùng khớp");
    return std::nullopt;
}

QCoro::Task<> AuthService::changePassword(QString idUser, QString newPassword, QString oldPassword,
                                          QString confirmation, QString userName)
{
    // A form error is thrown before the repository is called, so no request is made for it.
    if (const std::optional<QString> message = changePasswordError(oldPassword, newPassword, confirmation))
        throw AuthError(*message);
    const std::shared_ptr<AuthRepository> repository = m_repository;
    co_await repository->changePassword(idUser, newPassword, oldPassword, userName);
}
