/*
 * Leads the reset page from e-mail to code to new password to done, with one variant holding the
 * current step. A public call checks that the step fits and starts a coroutine, which marks the
 * step busy, waits for the service and then either moves on or returns to the same step with a
 * message. Each step carries what the next one needs: the address with the code, then the proved
 * session with the new password. The getters read the current step and give neutral values when it
 * has no such field.
 */
#include "password_reset_flow.h"

#include "password_reset_checks.h"
#include "password_reset_service.h"

#include "accounts/auth_error.h"
#include "core/service_registry.h"

#include <QPointer>

PasswordResetFlow::PasswordResetFlow(std::shared_ptr<PasswordResetService> service, QObject *parent)
    : QObject(parent), m_service(std::move(service))
{
}

PasswordResetFlow::PasswordResetFlow(QObject *parent) : QObject(parent) {}

PasswordResetFlow::~PasswordResetFlow() = default;

std::shared_ptr<PasswordResetService> PasswordResetFlow::service()
{
    // Resolved once and kept; a holder built with a service never asks the registry.
    if (!m_service)
        m_service = ServiceRegistry::instance().get<PasswordResetService>();
    return m_service;
}

void PasswordResetFlow::setState(PasswordResetState state)
{
    // Equal states emit nothing, so one signal stands for one visible change.
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
}

void PasswordResetFlow::sendCode(const QString &email)
{
    onSendCode(email);
}

void PasswordResetFlow::resendCode()
{
    const auto *code = std::get_if<::CodeStep>(&m_state);
    // The step is passed by value, because the handler's first setState() overwrites the variant
    // this pointer looks into.
    if (code && !code->busy)
        onResendCode(*code);
}

void PasswordResetFlow::verifyCode(const QString &typed)
{
    const auto *code = std::get_if<::CodeStep>(&m_state);
    // The busy check keeps a second tap from sending the same code again while the first answer is
    // pending.
    if (code && !code->busy)
        onVerifyCode(*code, typed);
}

void PasswordResetFlow::submitNewPassword(const QString &newPassword, const QString &confirmation)
{
    const auto *step = std::get_if<::NewPasswordStep>(&m_state);
    // Needs the session stored in this step, so a new password cannot be submitted before a code
    // has been verified.
    if (step && !step->busy)
        onSubmitNewPassword(*step, newPassword, confirmation);
}

namespace {

// The same code step, busy or settled with a message.
::CodeStep withOutcome(::CodeStep step, bool busy, std::optional<QString> message)
{
    // The other fields stay as they were, above all the issue number and the durations, so the
    // page still sees the same code.
    step.busy = busy;
    step.errorMessage = std::move(message);
    return step;
}

} // namespace

// Each handler sets its busy state before the first wait and checks afterwards that the page
// (and with it this holder) is still there. The service fails only with AuthError.

QCoro::Task<> PasswordResetFlow::onSendCode(QString email)
{
    // Turns null if the page closes during the wait; no member may be touched after it until this
    // has been tested.
    QPointer<PasswordResetFlow> self(this);
    const auto service = this->service();
    // A coroutine runs at once up to its first real wait, so the page is already busy when
    // sendCode() returns.
    setState(::EmailStep{std::nullopt, true});
    std::optional<CodeIssue> issue;
    QString message;
    try {
        const CodeIssue sent = co_await service->requestCode(email);
        issue = sent;
    } catch (const AuthError &e) {
        message = e.message();
    }
    if (!self)
        co_return;
    // The address comes from the answer, not from the field, so later steps use the form the
    // service call returned. The counter rises with each code sent: the first is issue 1, a resend
    // issue 2, even when both have the same durations.
    if (issue)
        setState(::CodeStep{issue->email, issue->expiresInSeconds, issue->resendAfterSeconds, ++m_issueCounter,
                          std::nullopt, false});
    else
        setState(::EmailStep{message, false});
}

QCoro::Task<> PasswordResetFlow::onResendCode(::CodeStep current)
{
    QPointer<PasswordResetFlow> self(this);
    const auto service = this->service();
    setState(withOutcome(current, true, std::nullopt));
    std::optional<CodeIssue> issue;
    QString message;
    try {
        // Sends to the address held by the step, so an edit to the e-mail field cannot redirect a
        // resend.
        const CodeIssue sent = co_await service->requestCode(current.email);
        issue = sent;
    } catch (const AuthError &e) {
        message = e.message();
    }
    if (!self)
        co_return;
    if (issue) {
        // A fresh step replaces the old one, with new durations and a higher issue number that
        // tells the page to restart its countdowns.
        setState(::CodeStep{issue->email, issue->expiresInSeconds, issue->resendAfterSeconds, ++m_issueCounter,
                          std::nullopt, false});
    } else {
        // Same issue: the countdowns on screen keep running.
        setState(withOutcome(current, false, message));
    }
}

QCoro::Task<> PasswordResetFlow::onVerifyCode(::CodeStep current, QString code)
{
    QPointer<PasswordResetFlow> self(this);
    const auto service = this->service();
    setState(withOutcome(current, true, std::nullopt));
    std::optional<ResetSession> session;
    QString message;
    try {
        // The address from the step goes along with the typed code, since the code was issued for
        // that address.
        const ResetSession proved = co_await service->verifyCode(code, current.email);
        session = proved;
    } catch (const AuthError &e) {
        message = e.message();
    }
    if (!self)
        co_return;
    if (session) {
        // The session replaces the code step, whose countdowns and issue then read as 0.
        setState(::NewPasswordStep{*session, std::nullopt, false});
    } else {
        setState(withOutcome(current, false, message));
    }
}

QCoro::Task<> PasswordResetFlow::onSubmitNewPassword(::NewPasswordStep current, QString newPassword,
                                                     QString confirmation)
{
    QPointer<PasswordResetFlow> self(this);
    const auto service = this->service();
    // Keeps the session and drops the last message, so an earlier error is not shown while the new
    // attempt runs.
    setState(::NewPasswordStep{current.session, std::nullopt, true});
    bool done = false;
    QString message;
    try {
        co_await service->setNewPassword(current.session, newPassword, confirmation);
        done = true;
    } catch (const AuthError &e) {
        message = e.message();
    }
    if (!self)
        co_return;
    // Only the address is carried into the last step; the session ends here. After a failure the
    // session is kept, so the student can try another password without a new code.
    if (done)
        setState(::ResetDone{current.session.email});
    else
        setState(::NewPasswordStep{current.session, message, false});
}

QString PasswordResetFlow::emailError(const QString &email) const
{
    // QML gets empty text in place of a missing optional, so a view can test for an error by
    // length.
    return resetEmailError(email).value_or(QString());
}

QString PasswordResetFlow::codeError(const QString &code) const
{
    return resetCodeError(code).value_or(QString());
}

QString PasswordResetFlow::newPasswordError(const QString &newPassword, const QString &confirmation) const
{
    return resetNewPasswordError(newPassword, confirmation).value_or(QString());
}

QString PasswordResetFlow::filterCode(const QString &typed) const
{
    return filterResetCode(typed);
}

// Known from the code step on; during the e-mail step it is empty, even while a request for a
// typed address is running.
QString PasswordResetFlow::email() const
{
    if (const auto *code = std::get_if<::CodeStep>(&m_state))
        return code->email;
    if (const auto *step = std::get_if<::NewPasswordStep>(&m_state))
        return step->session.email;
    if (const auto *done = std::get_if<::ResetDone>(&m_state))
        return done->email;
    return {};
}

int PasswordResetFlow::expiresInSeconds() const
{
    const auto *code = std::get_if<::CodeStep>(&m_state);
    return code ? code->expiresInSeconds : 0;
}

int PasswordResetFlow::resendAfterSeconds() const
{
    const auto *code = std::get_if<::CodeStep>(&m_state);
    return code ? code->resendAfterSeconds : 0;
}

int PasswordResetFlow::issue() const
{
    // Issues are numbered from 1, so 0 always means that no code step is showing.
    const auto *code = std::get_if<::CodeStep>(&m_state);
    return code ? code->issue : 0;
}

QString PasswordResetFlow::errorMessage() const
{
    return std::visit(
        [](const auto &s) -> QString {
            // Decided per state type at compile time: a state without this member gives empty
            // text, so adding such a state needs no change here.
            if constexpr (requires { s.errorMessage; })
                return s.errorMessage.value_or(QString());
            else
                return {};
        },
        m_state);
}

bool PasswordResetFlow::busy() const
{
    return std::visit(
        [](const auto &s) {
            // Works the same way, and a state that has no busy flag counts as idle.
            if constexpr (requires { s.busy; })
                return s.busy;
            else
                return false;
        },
        m_state);
}
