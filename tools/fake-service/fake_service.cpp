#include "fake_service.h"

#include <QJsonDocument>

FakeServer::FakeServer(QString mediaDir) : m_mediaDir(std::move(mediaDir))
{
    m_http.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &) {
        if (request.path.rfind("/__fake/", 0) != 0)
            logRequest(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    installControlRoutes();
}

int FakeServer::bind(int port)
{
    if (port == 0)
        return m_http.bind_to_any_port("127.0.0.1");
    return m_http.bind_to_port("127.0.0.1", port) ? port : -1;
}

void FakeServer::run()
{
    m_http.listen_after_bind();
}

void FakeServer::stop()
{
    m_http.stop();
}

void FakeServer::logRequest(const httplib::Request &request)
{
    QJsonObject headers;
    for (const auto &[name, value] : request.headers)
        headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
    QJsonObject query;
    for (const auto &[name, value] : request.params)
        query.insert(QString::fromStdString(name), QString::fromStdString(value));
    std::lock_guard lock(m_mutex);
    m_log.append(QJsonObject{{"method", QString::fromStdString(request.method)},
                             {"path", QString::fromStdString(request.path)},
                             {"query", query},
                             {"headers", headers},
                             {"body", QString::fromStdString(request.body)}});
}

void FakeServer::installControlRoutes()
{
    m_http.Get("/__fake/log", [this](const httplib::Request &, httplib::Response &response) {
        std::lock_guard lock(m_mutex);
        response.set_content(QJsonDocument(m_log).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });
    m_http.Post("/__fake/log/clear", [this](const httplib::Request &, httplib::Response &response) {
        std::lock_guard lock(m_mutex);
        m_log = {};
        response.set_content("{}", "application/json");
    });
}
