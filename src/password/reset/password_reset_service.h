#pragma once

#include "code_issue.h"
#include "reset_session.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class PasswordResetRepository;

// The client side of the three-step password reset: checks and normalises the input, sends the
// step and turns its outcome into one message. Every failure is an AuthError: an input check's
// message (nothing sent), a result code's message, or the generic message for anything else.
class PasswordResetService
{
public:
    explicit PasswordResetService(std::shared_ptr<PasswordResetRepository> repository);

    // Step 1, also the resend.
    QCoro::Task<CodeIssue> requestCode(QString email);
    // Step 2; `email` is the address of the code being proved.
    QCoro::Task<ResetSession> verifyCode(QString code, QString email);
    // Step 3; the password is sent as typed.
    QCoro::Task<> setNewPassword(ResetSession session, QString newPassword, QString confirmation);

private:
    std::shared_ptr<PasswordResetRepository> m_repository;
};
