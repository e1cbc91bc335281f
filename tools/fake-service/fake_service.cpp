#include "fake_service.h"

#include "domain_routes.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

std::optional<FakeFault::Kind> faultKindFrom(const QString &name)
{
    static const QList<QPair<QString, FakeFault::Kind>> kinds{
        {QStringLiteral("down"), FakeFault::Kind::Down},       {QStringLiteral("slow"), FakeFault::Kind::Slow},
        {QStringLiteral("status"), FakeFault::Kind::Status},   {QStringLiteral("garbage"), FakeFault::Kind::Garbage},
        {QStringLiteral("html"), FakeFault::Kind::Html},       {QStringLiteral("empty"), FakeFault::Kind::Empty},
        {QStringLiteral("huge"), FakeFault::Kind::Huge},       {QStringLiteral("notutf8"), FakeFault::Kind::NotUtf8},
        {QStringLiteral("truncated"), FakeFault::Kind::Truncated}, {QStringLiteral("loop"), FakeFault::Kind::Loop},
    };
    for (const auto &[text, kind] : kinds) {
        if (text == name)
            return kind;
    }
    return std::nullopt;
}

void sendControlJson(httplib::Response &response, const QJsonObject &object, int status = 200)
{
    response.status = status;
    response.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

// httplib hands handlers no socket, so the connection to drop is found by its peer port: the
// client end of a loopback connection is unique among our sockets.
void dropConnection(const httplib::Request &request)
{
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
            continue;
        int port = -1;
        char address[INET6_ADDRSTRLEN] = {};
        if (peer.ss_family == AF_INET) {
            auto *in = reinterpret_cast<sockaddr_in *>(&peer);
            port = ntohs(in->sin_port);
            ::inet_ntop(AF_INET, &in->sin_addr, address, sizeof address);
        } else if (peer.ss_family == AF_INET6) {
            auto *in6 = reinterpret_cast<sockaddr_in6 *>(&peer);
            port = ntohs(in6->sin6_port);
            ::inet_ntop(AF_INET6, &in6->sin6_addr, address, sizeof address);
        }
        if (port == request.remote_port && request.remote_addr == address) {
            // Reset rather than close politely: the client must see a dead connection, not an answer.
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

} // namespace

FakeServer::FakeServer(QString mediaDir, bool demo) : m_mediaDir(std::move(mediaDir)), m_demo(demo)
{
    // Slow answers hold a worker each; leave plenty for the requests around them.
    m_http.new_task_queue = [] { return new httplib::ThreadPool(32); };
    m_http.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (request.path.rfind("/__fake/", 0) == 0)
            return httplib::Server::HandlerResponse::Unhandled;
        logRequest(request);
        if (const auto fault = takeFault(request.path); fault && applyFault(*fault, request, response))
            return httplib::Server::HandlerResponse::Handled;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // httplib reads a request's body only after the pre-routing handler has logged it: fill the
    // body in before the answer leaves, so tests can read the form fields that were sent.
    m_http.set_post_routing_handler([this](const httplib::Request &request, httplib::Response &) {
        if (request.body.empty() || request.path.rfind("/__fake/", 0) == 0)
            return;
        const QString method = QString::fromStdString(request.method);
        const QString path = QString::fromStdString(request.path);
        std::lock_guard lock(m_mutex);
        for (qsizetype i = m_log.size() - 1; i >= 0; --i) {
            QJsonObject entry = m_log.at(i).toObject();
            if (entry.value(QStringLiteral("method")).toString() == method && entry.value(QStringLiteral("path")).toString() == path
                && entry.value(QStringLiteral("body")).toString().isEmpty()) {
                entry.insert(QStringLiteral("body"), QString::fromUtf8(request.body.data(), qsizetype(request.body.size())));
                m_log.replace(i, entry);
                break;
            }
        }
    });
    installControlRoutes();
    installTestRoutes();
    m_state.configure(m_mediaDir, m_demo);
    installDomainRoutes(m_http, m_state);
    addResetHook([this] { m_state.reset(); });
    m_cdn.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &) {
        logRequest(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    installCdnRoutes(m_cdn, m_state);
}

FakeServer::~FakeServer()
{
    stop();
}

int FakeServer::bind(int port)
{
    const int bound = port == 0 ? m_http.bind_to_any_port("127.0.0.1") : (m_http.bind_to_port("127.0.0.1", port) ? port : -1);
    // The whole of 127.0.0.0/8 is loopback on Linux; without the second host the tests that need
    // it say so.
    if (bound > 0 && m_cdn.bind_to_port("127.0.0.2", bound)) {
        m_cdnBound = true;
        const QString origin = QStringLiteral("http://127.0.0.2:%1").arg(bound);
        m_state.withData([&](FakeData &data) {
            data.cdnOrigin = origin;
            return true;
        });
    }
    return bound;
}

void FakeServer::run()
{
    if (m_cdnBound)
        m_cdnThread = std::thread([this] { m_cdn.listen_after_bind(); });
    m_http.listen_after_bind();
    if (m_cdnThread.joinable()) {
        m_cdn.stop();
        m_cdnThread.join();
    }
}

void FakeServer::stop()
{
    m_stopping = true;
    if (m_http.is_running())
        m_http.stop();
    if (m_cdn.is_running())
        m_cdn.stop();
}

void FakeServer::addResetHook(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_resetHooks.push_back(std::move(hook));
}

void FakeServer::sleepFor(int ms) const
{
    // In slices, so that stopping the server does not wait for every slow answer.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void FakeServer::logRequest(const httplib::Request &request)
{
    QJsonObject headers;
    for (const auto &[name, value] : request.headers) {
        const QString key = QString::fromStdString(name).toLower();
        // httplib adds these itself; they were not sent by the client.
        if (key == QLatin1String("remote_addr") || key == QLatin1String("remote_port")
            || key == QLatin1String("local_addr") || key == QLatin1String("local_port"))
            continue;
        headers.insert(key, QString::fromStdString(value));
    }
    QJsonObject query;
    for (const auto &[name, value] : request.params)
        query.insert(QString::fromStdString(name), QString::fromStdString(value));
    std::lock_guard lock(m_mutex);
    m_log.append(QJsonObject{{"method", QString::fromStdString(request.method)},
                             {"path", QString::fromStdString(request.path)},
                             {"query", query},
                             {"headers", headers},
                             {"body", QString::fromUtf8(request.body.data(), qsizetype(request.body.size()))}});
}

std::optional<FakeFault> FakeServer::takeFault(const std::string &path)
{
    const QString target = QString::fromStdString(path);
    std::lock_guard lock(m_mutex);
    // The longest matching prefix wins; among equals the latest one.
    int best = -1;
    for (int i = 0; i < m_faults.size(); ++i) {
        if (target.startsWith(m_faults[i].path) && target.endsWith(m_faults[i].suffix)
            && (best < 0 || m_faults[i].path.size() >= m_faults[best].path.size()))
            best = i;
    }
    if (best < 0)
        return std::nullopt;
    FakeFault fault = m_faults[best];
    if (m_faults[best].remaining > 0 && --m_faults[best].remaining == 0)
        m_faults.removeAt(best);
    return fault;
}

bool FakeServer::applyFault(const FakeFault &fault, const httplib::Request &request, httplib::Response &response)
{
    switch (fault.kind) {
    case FakeFault::Kind::Down:
        dropConnection(request);
        return true;
    case FakeFault::Kind::Slow:
        sleepFor(fault.delayMs);
        return false; // then answered as usual
    case FakeFault::Kind::Status:
        response.status = fault.status;
        response.set_content(fault.body.toStdString(), "application/json; charset=utf-8");
        return true;
    case FakeFault::Kind::Garbage:
        response.status = 200;
        response.set_content("<<<\x01\x02 not json }{ ][ garbage >>>", "application/json");
        return true;
    case FakeFault::Kind::Html:
        response.status = 200;
        response.set_content("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                             "<body><h1>Bad Gateway</h1><p>nginx</p></body></html>",
                             "text/html; charset=utf-8");
        return true;
    case FakeFault::Kind::Empty:
        response.status = 200;
        response.set_content("", "application/json");
        return true;
    case FakeFault::Kind::Huge: {
        const size_t size = size_t(fault.bytes);
        response.status = 200;
        // Streamed in pieces, so the service never holds the whole body.
        response.set_content_provider(size, "application/json", [size](size_t offset, size_t length, httplib::DataSink &sink) {
            static const std::string piece(64 * 1024, 'x');
            const size_t n = std::min({length, piece.size(), size - offset});
            return sink.write(piece.data(), n);
        });
        return true;
    }
    case FakeFault::Kind::Truncated: {
        // Promises a whole body, sends the first half, then the connection breaks.
        const size_t size = 64 * 1024;
        response.status = 200;
        response.set_content_provider(size, "application/json", [size](size_t offset, size_t, httplib::DataSink &sink) {
            if (offset >= size / 2)
                return false;
            static const std::string half(32 * 1024, '{');
            return sink.write(half.data(), std::min(half.size(), size / 2 - offset));
        });
        return true;
    }
    case FakeFault::Kind::Loop:
        // Every hop points back at the same address.
        response.status = 302;
        response.set_header("Location", request.path);
        return true;
    case FakeFault::Kind::NotUtf8:
        response.status = 200;
        response.set_content(std::string("{\"ID\":\"SUCCESS\",\"name\":\"\xff\xfe\xc3\x28 \xe2\x82\"}"),
                             "application/json; charset=utf-8");
        return true;
    }
    return false;
}

void FakeServer::installControlRoutes()
{
    m_http.Get("/__fake/log", [this](const httplib::Request &, httplib::Response &response) {
        std::lock_guard lock(m_mutex);
        response.set_content(QJsonDocument(m_log).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });
    // {"mode": "listed" | "redirect" | ""}: how the service's media route sends segments to the
    // second media host; answers {"origin": <its address>} ("" when it does not run).
    m_http.Post("/__fake/media-host", [this](const httplib::Request &request, httplib::Response &response) {
        const QString mode = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object().value(QStringLiteral("mode")).toString();
        QString origin;
        m_state.withData([&](FakeData &data) {
            data.cdnMode = mode;
            origin = data.cdnOrigin;
            return true;
        });
        sendControlJson(response, {{"origin", origin}});
    });
    m_http.Post("/__fake/log/clear", [this](const httplib::Request &, httplib::Response &response) {
        std::lock_guard lock(m_mutex);
        m_log = {};
        response.set_content("{}", "application/json");
    });
    m_http.Post("/__fake/fault", [this](const httplib::Request &request, httplib::Response &response) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        const auto kind = faultKindFrom(body.value(QStringLiteral("kind")).toString());
        const QString path = body.value(QStringLiteral("path")).toString();
        if (!kind || !path.startsWith(QLatin1Char('/'))) {
            sendControlJson(response, {{"error", "need a path starting with / and a known kind"}}, 400);
            return;
        }
        FakeFault fault;
        fault.path = path;
        fault.suffix = body.value(QStringLiteral("suffix")).toString();
        fault.kind = *kind;
        fault.status = body.value(QStringLiteral("status")).toInt(500);
        fault.body = body.value(QStringLiteral("body")).toString(QStringLiteral("{\"error\":\"fault\"}"));
        fault.delayMs = body.value(QStringLiteral("delayMs")).toInt(1000);
        fault.bytes = body.value(QStringLiteral("bytes")).toInteger(fault.bytes);
        fault.remaining = std::max(0, body.value(QStringLiteral("times")).toInt(0));
        std::lock_guard lock(m_mutex);
        m_faults.removeIf([&](const FakeFault &staged) { return staged.path == path && staged.suffix == fault.suffix; });
        m_faults.append(fault);
        sendControlJson(response, {{"ok", true}});
    });
    m_http.Post("/__fake/reset", [this](const httplib::Request &, httplib::Response &response) {
        std::vector<std::function<void()>> hooks;
        {
            std::lock_guard lock(m_mutex);
            m_faults.clear();
            hooks = m_resetHooks;
        }
        for (const auto &hook : hooks)
            hook();
        sendControlJson(response, {{"ok", true}});
    });
}

// Generic routes for the tests of the two channels.
void FakeServer::installTestRoutes()
{
    // /__test/redirect/<n>: n redirects, each setting cookie "hop<n>", then /__test/landing.
    m_http.Get(R"(/__test/redirect/(\d+))", [](const httplib::Request &request, httplib::Response &response) {
        const int left = std::stoi(request.matches[1].str());
        if (left <= 0) {
            response.set_redirect("/__test/landing");
            return;
        }
        response.set_header("Set-Cookie", "hop" + std::to_string(left) + "=v" + std::to_string(left) + "; Path=/");
        response.set_redirect("/__test/redirect/" + std::to_string(left - 1));
    });
    // A form post answered with a session cookie and a redirect, as a login form does.
    m_http.Post("/__test/redirect-post", [](const httplib::Request &, httplib::Response &response) {
        response.set_header("Set-Cookie", "PHPSESSID=posted; Path=/; HttpOnly");
        response.set_redirect("/__test/landing");
    });
    m_http.Get("/__test/landing", [](const httplib::Request &request, httplib::Response &response) {
        response.set_content("{\"landed\":true,\"cookie\":\"" + request.get_header_value("Cookie") + "\"}",
                             "application/json");
    });
    // Sends back the request's headers and body, as the client sent them.
    auto echo = [](const httplib::Request &request, httplib::Response &response) {
        QJsonObject headers;
        for (const auto &[name, value] : request.headers)
            headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        const QJsonObject answer{{"method", QString::fromStdString(request.method)},
                                 {"path", QString::fromStdString(request.path)},
                                 {"headers", headers},
                                 {"body", QString::fromUtf8(request.body.data(), qsizetype(request.body.size()))}};
        response.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    };
    // Any path under /__test/echo, so a channel can be pointed at it as its base address.
    m_http.Get(R"(/__test/echo(/.*)?)", echo);
    m_http.Post(R"(/__test/echo(/.*)?)", echo);
    m_http.Put(R"(/__test/echo(/.*)?)", echo);
    m_http.Get("/__test/loop", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("/__test/loop");
    });
    // /__test/status/<code>: that status with a small JSON body.
    m_http.Get(R"(/__test/status/(\d+))", [](const httplib::Request &request, httplib::Response &response) {
        response.status = std::stoi(request.matches[1].str());
        response.set_content("{\"status\":" + request.matches[1].str() + ",\"message\":\"as asked\"}", "application/json");
    });
    // Sets the cookies given in the query (name=value) and answers with a small body.
    m_http.Get("/__test/set-cookie", [](const httplib::Request &request, httplib::Response &response) {
        for (const auto &[name, value] : request.params)
            response.headers.emplace("Set-Cookie", name + "=" + value + "; Path=/");
        response.set_content("{\"ok\":true}", "application/json");
    });
    // A page whose body is given in the query ("body").
    m_http.Get("/__test/page", [](const httplib::Request &request, httplib::Response &response) {
        response.set_content(request.get_param_value("body"), "text/html; charset=utf-8");
    });
    // A redirect to the address given in the query ("to").
    m_http.Get("/__test/goto", [](const httplib::Request &request, httplib::Response &response) {
        response.set_redirect(request.get_param_value("to"));
    });
    // A login-like page reached by address only (its body has no form field names).
    m_http.Get("/__test/dang-nhap", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<html><body>Please sign in</body></html>", "text/html; charset=utf-8");
    });
}
