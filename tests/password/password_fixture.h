#pragma once

#include "accounts/accounts_fixture.h"
#include "password/password_services.h"
#include "courses/course_services.h"
#include "platform/recording_url_launcher.h"

#include <QLoggingCategory>
#include <QStringList>

// The accounts fixture plus the password rows and the course rows (the profile page lists the
// owned courses), as the app wires them.
class PasswordFixture : public AccountsFixture
{
public:
    PasswordFixture(const FakeService &service, std::shared_ptr<SecureStore> secure)
        : AccountsFixture(service, std::move(secure))
    {
        auto &registry = ServiceRegistry::instance();
        registry.registerLazySingleton<UrlLauncher>([] { return std::make_shared<RecordingUrlLauncher>(); });
        registerPasswordServices(registry);
        registerCourseServices(registry);
    }
};

// The code the fake service last "e-mailed" to that address.
inline QString sentResetCode(FakeService &service, const QString &email)
{
    return service.control(QStringLiteral("reset-code"), {{"email", email}}).value(QStringLiteral("code")).toString();
}

// Collects the developer log of a test, so it can prove what never reaches it.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
        // Debug lines too: nothing secret may hide there either.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    }
    ~LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        qInstallMessageHandler(m_previous);
    }

    QString text() const { return s_lines.join(u'\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        s_lines << QString::fromLatin1(context.category ? context.category : "") + QStringLiteral(": ") + message;
    }

    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
