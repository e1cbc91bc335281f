#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AuthService;

// The rules of one login page: the form's checks and the remembered credentials, asked for once.
class LoginController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool rememberedLoaded READ rememberedLoaded NOTIFY rememberedLoadedChanged)

public:
    using ServiceProvider = std::function<std::shared_ptr<AuthService>()>;

    // By default the service comes from the registry.
    explicit LoginController(QObject *parent = nullptr);
    LoginController(ServiceProvider provider, QObject *parent = nullptr);

    // "" when the text is fine, else the message shown under the field.
    Q_INVOKABLE QString userNameError(const QString &text) const;
    Q_INVOKABLE QString passwordError(const QString &text) const;
    // Asks for the remembered credentials; only the first call per page does anything.
    Q_INVOKABLE void start();

    bool rememberedLoaded() const { return m_rememberedLoaded; }

signals:
    void rememberedLoadedChanged();
    void rememberedCredentials(const QString &userName, const QString &password);

private:
    void markLoaded();

    ServiceProvider m_provider;
    bool m_started = false;
    bool m_rememberedLoaded = false;
};
