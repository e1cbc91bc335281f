#pragma once

#include "code_issue.h"
#include "reset_session.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class DeviceIdentityStore;
class PasswordResetApi;

// The three reset requests with the device identity, and their answers read into typed results.
// Takes inputs already checked and normalised (PasswordResetService does that). Fails with
// AuthError for a result code other than "SUCCESS", with the request's or the decoder's own
// failure otherwise.
class PasswordResetRepository
{
public:
    PasswordResetRepository(std::shared_ptr<PasswordResetApi> api, std::shared_ptr<DeviceIdentityStore> identity);

    QCoro::Task<CodeIssue> requestCode(QString email);
    QCoro::Task<ResetSession> verifyCode(QString code, QString email);
    QCoro::Task<> setNewPassword(ResetSession session, QString newPassword);

private:
    std::shared_ptr<PasswordResetApi> m_api;
    std::shared_ptr<DeviceIdentityStore> m_identity;
};
