#pragma once

#include "accounts/account_services.h"
#include "accounts/auth_repository.h"
#include "accounts/credentials_store.h"
#include "accounts/session_key_holder.h"
#include "accounts/session_store.h"
#include "backend/api_client.h"
#include "accounts/auth_api.h"
#include "backend/backend_services.h"
#include "backend/web_client.h"
#include "backend/web_cookie_jar.h"
#include "backend/web_session_client.h"
#include "backend/api_settings.h"
#include "core/service_registry.h"
#include "courses/catalogue/course_api.h"
#include "courses/course_services.h"
#include "platform/preference_store.h"
#include "platform/secure_store.h"
#include "playback/stream/play_access_checker.h"
#include "playback/stream/playback_api.h"
#include "playback/player/playback_policy.h"
#include "playback/playback_services.h"
#include "playback/player/player_repository.h"
#include "playback/video/libmpv_backend.h"
#include "playback/video/libmpv_video_controller.h"
#include "playback/quiet_video_controller.h"
#include "playback/stream/player_web_api.h"
#include "playback/stream/stream_resolver.h"
#include "support/fake_service.h"
#include "support/run_task.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <memory>
#include <optional>
#include <stdexcept>

// What happened on the service side (sign-ins, X-Tkx verdicts, reports, clicks), oldest first;
// only those of `type` when one is given.
inline QJsonArray serviceEvents(const FakeService &service, const QString &type = {})
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(service.webBase() + QStringLiteral("/__fake/events"))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    const QJsonArray all = document.isArray() ? document.array() : document.object().value("events").toArray();
    QJsonArray matching;
    for (const QJsonValue &event : all) {
        if (type.isEmpty() || event.toObject().value("type").toString() == type)
            matching.append(event);
    }
    return matching;
}

// A secure store that is never reached by the player: signing in through AuthRepository does not
// touch the remembered credentials.
class UnusedSecureStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// The registry wired as the app wires it, against the fake service, in a throwaway home.
class PlayerFixture
{
public:
    explicit PlayerFixture(const FakeService &service, PlaybackPolicy policy = {})
    {
        auto &registry = ServiceRegistry::instance();
        registry.reset();
        preferences = runTask(PreferenceStore::load(home.path() + QStringLiteral("/prefs.json")));
        jar = WebCookieJar::createIn(QString()); // in memory
        registry.registerAwaitedSingleton<PreferenceStore>(preferences);
        registry.registerAwaitedSingleton<WebCookieJar>(jar);
        settings.apiBaseUrl = service.apiBase();
        settings.webBaseUrl = service.webBase();
        settings.timeout = 5;
        registry.registerLazySingleton<ApiSettings>([s = settings] { return std::make_shared<ApiSettings>(s); });
        registry.registerLazySingleton<PlaybackPolicy>([policy] { return std::make_shared<PlaybackPolicy>(policy); });
        registry.registerLazySingleton<SecureStore>([] { return std::make_shared<UnusedSecureStore>(); });
        // The subsystems' rows, as in the app (the course service and the URL launcher it needs
        // are never asked for here).
        registerBackendServices(registry);
        registerAccountServices(registry);
        registerCourseServices(registry);
        registerPlaybackServices(registry);
    }

    ~PlayerFixture() { ServiceRegistry::instance().reset(); }

    template<class T>
    std::shared_ptr<T> get()
    {
        return ServiceRegistry::instance().get<T>();
    }

    UserSession signIn(const QString &userName = QStringLiteral("hocvien1"),
                       const QString &password = QStringLiteral("matkhau123"))
    {
        return runTask(get<AuthRepository>()->signIn(userName, password));
    }

    TestHome home;
    ApiSettings settings;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<WebCookieJar> jar;
};

// libmpv as the app starts it (numbers in the C locale, the backend opened): once per test program.
inline void startLibmpvAsTheAppDoes()
{
    std::setlocale(LC_NUMERIC, "C");
    initializeLibmpvBackend();
}

// Each test's start: the service back to its first state, a fresh registry and home, signed in.
inline void startSignedIn(FakeService &service, std::optional<PlayerFixture> &fixture, PlaybackPolicy policy = {})
{
    service.control(QStringLiteral("reset"));
    fixture.emplace(service, policy);
    fixture->signIn();
}
