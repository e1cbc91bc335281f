/*
 * Starts a child process, learns its port from its standard output and drives it over HTTP. A
 * non-zero m_port marks the service as ready: the constructor sets it once the port line arrives,
 * send() returns nothing without it, and kill() and stop() set it back to zero. The control and
 * log calls go through send(), which waits in a nested event loop, so the test's other events keep
 * running meanwhile.
 */
#include "fake_service.h"
#include "test_env.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QElapsedTimer>
#include <QTimer>

FakeService::FakeService(QStringList extraArgs)
{
    m_process.setProgram(fakeServiceProgram());
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--media"), testMediaDir()}
                           + extraArgs);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return;
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    // Waits up to 15 s. A process that ends early stops the wait, and m_port then stays 0, which
    // isRunning() reports.
    while (clock.elapsed() < 15000 && m_port == 0) {
        if (!m_process.waitForReadyRead(500) && m_process.state() != QProcess::Running)
            break;
        seen += m_process.readAllStandardOutput();
        for (const QByteArray &line : seen.split('\n')) {
            // For "ZXR_FAKE_SERVICE_PORT=40123", mid(22) skips the 22 characters up to and
            // including "=" and gives 40123.
            if (line.startsWith("ZXR_FAKE_SERVICE_PORT="))
                m_port = line.mid(22).trimmed().toUShort();
        }
    }
}

FakeService::~FakeService()
{
    stop();
}

void FakeService::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    m_port = 0;
}

void FakeService::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    m_port = 0;
}

QByteArray FakeService::send(const QByteArray &verb, const QString &route, const QByteArray &body)
{
    if (!m_port)
        return {};
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(webBase() + QStringLiteral("/__fake/") + route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 10 s without an answer; the caller then gets whatever bytes have
    // arrived, possibly none.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}

QJsonObject FakeService::control(const QString &route, const QJsonObject &body)
{
    // An answer that is not a JSON object, or no answer, comes back as an empty object.
    return QJsonDocument::fromJson(send("POST", route, QJsonDocument(body).toJson(QJsonDocument::Compact))).object();
}

QJsonArray FakeService::requestLog()
{
    return QJsonDocument::fromJson(send("GET", QStringLiteral("log"), {})).array();
}

QJsonArray FakeService::requestsTo(const QString &pathPrefix)
{
    QJsonArray matching;
    for (const QJsonValue &entry : requestLog()) {
        if (entry.toObject().value(QStringLiteral("path")).toString().startsWith(pathPrefix))
            matching.append(entry);
    }
    return matching;
}

void FakeService::clearLog()
{
    send("POST", QStringLiteral("log/clear"), {});
}
