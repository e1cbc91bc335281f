#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QUrl>

// Runs the fake service (tools/fake-service) as a real process on a free loopback port for the
// length of a test, and talks to its control routes under "/__fake/".
class FakeService
{
public:
    explicit FakeService(QStringList extraArgs = {});
    ~FakeService();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString webBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString apiBase() const { return webBase() + QStringLiteral("/ostrevan/api"); }

    // POSTs a JSON body to a control route ("fault", "reset", ...) and returns the JSON answer.
    QJsonObject control(const QString &route, const QJsonObject &body = {});
    // Every request the service received since the start or the last clearLog(), oldest first:
    // objects with method, path, query, headers (lower-cased names) and body.
    QJsonArray requestLog();
    QJsonArray requestsTo(const QString &pathPrefix);
    void clearLog();
    void stop();
    // Ends the service at once, as a host that went away: no answer is finished, and from then on
    // connections are refused. (stop() lets the service end its open connections first.)
    void kill();

private:
    QByteArray send(const QByteArray &verb, const QString &route, const QByteArray &body);

    QProcess m_process;
    quint16 m_port = 0;
};
