#pragma once

#include "password_reset_state.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PasswordResetService;

// State holder of the reset page: e-mail, code, new password, done. One per opening of the page;
// the issue counter numbers the codes sent during that opening. Requests that the current step
// does not expect, or that arrive while it is busy, are ignored (the e-mail step relies on its
// disabled button instead).
class PasswordResetFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY stateChanged)
    Q_PROPERTY(int expiresInSeconds READ expiresInSeconds NOTIFY stateChanged)
    Q_PROPERTY(int resendAfterSeconds READ resendAfterSeconds NOTIFY stateChanged)
    Q_PROPERTY(int issue READ issue NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

public:
    enum Kind { EmailStep, CodeStep, NewPasswordStep, ResetDone };
    Q_ENUM(Kind)

    // From QML (previews, page tests): the service comes from the registry when first needed.
    explicit PasswordResetFlow(QObject *parent = nullptr);
    explicit PasswordResetFlow(std::shared_ptr<PasswordResetService> service, QObject *parent = nullptr);
    ~PasswordResetFlow() override;

    // Events, with the fields' texts as typed.
    Q_INVOKABLE void sendCode(const QString &email);
    Q_INVOKABLE void resendCode();
    Q_INVOKABLE void verifyCode(const QString &code);
    Q_INVOKABLE void submitNewPassword(const QString &newPassword, const QString &confirmation);

    // The step views' validators and the code field's filter: a message, or "" when fine.
    Q_INVOKABLE QString emailError(const QString &email) const;
    Q_INVOKABLE QString codeError(const QString &code) const;
    Q_INVOKABLE QString newPasswordError(const QString &newPassword, const QString &confirmation) const;
    Q_INVOKABLE QString filterCode(const QString &typed) const;

    const PasswordResetState &state() const { return m_state; }
    Kind kind() const { return Kind(m_state.index()); }
    QString email() const;
    int expiresInSeconds() const;
    int resendAfterSeconds() const;
    int issue() const;
    QString errorMessage() const;
    bool busy() const;

signals:
    void stateChanged();

private:
    void setState(PasswordResetState state);
    std::shared_ptr<PasswordResetService> service();
    QCoro::Task<> onSendCode(QString email);
    QCoro::Task<> onResendCode(::CodeStep current);
    QCoro::Task<> onVerifyCode(::CodeStep current, QString code);
    QCoro::Task<> onSubmitNewPassword(::NewPasswordStep current, QString newPassword, QString confirmation);

    std::shared_ptr<PasswordResetService> m_service;
    PasswordResetState m_state = ::EmailStep{};
    int m_issueCounter = 0;
};
