#pragma once

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <mutex>

// The whole fake service: one httplib server, its request log and its fault switches.
class FakeServer
{
public:
    explicit FakeServer(QString mediaDir);
    int bind(int port);
    void run();
    void stop();

private:
    void installControlRoutes();
    void logRequest(const httplib::Request &request);

    httplib::Server m_http;
    QString m_mediaDir;
    std::mutex m_mutex;
    QJsonArray m_log;
};
