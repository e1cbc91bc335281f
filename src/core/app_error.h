#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every failure the app raises. what() is the text form: for failures meant for the
// student that is exactly the one message they are shown.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    // Text form of the failure.
    virtual QString text() const { return m_message; }
    const QString &message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A request for a type the registry does not know, or a second registration of one.
class RegistryError : public AppError
{
public:
    using AppError::AppError;
};

// Text form of any failure caught as std::exception (or of an unknown one).
QString errorText(const std::exception &error);
QString currentExceptionText(std::exception_ptr error);
