#pragma once

#include <httplib.h>

#include "fake_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A fault staged through POST /__fake/fault for every request whose path starts with `path` (and
// ends with `suffix` when one is given: the playlist or the segments of any stream token).
struct FakeFault {
    enum class Kind { Down, Slow, Status, Garbage, Html, Empty, Huge, NotUtf8, Truncated, Loop };
    QString path;
    QString suffix;
    Kind kind = Kind::Down;
    int status = 500;
    QString body;
    int delayMs = 1000;
    qint64 bytes = 16 * 1024 * 1024; // size of a "huge" answer
    int remaining = 0;               // 0: until reset
};

// The whole fake service: one httplib server, its request log and its fault switches. Domain
// routes (API, web site, media) are installed by installDomainRoutes(); faults apply to them too,
// since they are staged in the pre-routing handler.
class FakeServer
{
public:
    explicit FakeServer(QString mediaDir, bool demo = false);
    ~FakeServer();
    int bind(int port);
    void run();
    void stop();

    // Called by /__fake/reset after the faults are cleared.
    void addResetHook(std::function<void()> hook);

private:
    void installControlRoutes();
    void installTestRoutes();
    void logRequest(const httplib::Request &request);
    std::optional<FakeFault> takeFault(const std::string &path);
    // Applies a fault; true when the fault has answered (or dropped) the request.
    bool applyFault(const FakeFault &fault, const httplib::Request &request, httplib::Response &response);
    void sleepFor(int ms) const;

    httplib::Server m_http;
    // A second media host on 127.0.0.2 and the same port, standing for a CDN; its requests go to
    // the same log.
    httplib::Server m_cdn;
    bool m_cdnBound = false;
    std::thread m_cdnThread;
    QString m_mediaDir;
    bool m_demo = false;
    std::mutex m_mutex;
    QJsonArray m_log;
    FakeState m_state; // accounts, sessions, catalogue (domain routes)
    QList<FakeFault> m_faults;
    std::vector<std::function<void()>> m_resetHooks;
    std::atomic<bool> m_stopping = false;
};
