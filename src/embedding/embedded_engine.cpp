#include "embedded_engine.h"

#include "app/app_start.h"
#include "core/app_error.h"
#include "core/window_mode.h"
#include "platform/process_control.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <cstring>

Q_LOGGING_CATEGORY(lcEmbedding, "zxr.embedding")

namespace {

ZxrEngine *g_current = nullptr;

// The start-up normally completes within the call that starts it (its waits are on local files);
// this bounds the wait for a slower machine.
constexpr int kStartLimitMs = 30000;

struct StartState
{
    bool done = false;
    QQuickWindow *shell = nullptr;
    QEventLoop *loop = nullptr;
};

QCoro::Task<> runStart(QQmlApplicationEngine *engine, QElapsedTimer clock, std::shared_ptr<StartState> state)
{
    QQuickWindow *shell = co_await startApplication(engine, clock);
    state->shell = shell;
    state->done = true;
    if (state->loop)
        state->loop->quit();
}

QString resolved(const QString &path)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QDir::fromNativeSeparators(path));
}

} // namespace

ZxrEngine *ZxrEngine::current()
{
    return g_current;
}

ZxrEngine *ZxrEngine::create(const ZxrEngineProjectSettings &settings)
{
    if (settings.struct_size < sizeof(ZxrEngineProjectSettings)) {
        qCWarning(lcEmbedding).noquote() << "EmbeddedEngine: project settings of an unknown layout";
        return nullptr;
    }
    if (settings.entry_point && std::strcmp(settings.entry_point, "main") != 0) {
        qCWarning(lcEmbedding).noquote() << "EmbeddedEngine: unknown entry point" << settings.entry_point;
        return nullptr;
    }
    // One application per process: Qt allows a single QGuiApplication at a time.
    if (g_current || QCoreApplication::instance()) {
        qCWarning(lcEmbedding).noquote() << "EmbeddedEngine: an application already runs in this process";
        return nullptr;
    }

    std::unique_ptr<ZxrEngine> engine(new ZxrEngine);
    for (int i = 0; i < settings.entry_point_argc; ++i) {
        const char *argument = settings.entry_point_argv ? settings.entry_point_argv[i] : nullptr;
        engine->m_arguments.append(argument ? QString::fromUtf8(argument) : QString());
    }
    if (settings.assets_path)
        engine->m_assetsPath = QString::fromUtf8(settings.assets_path);
    // The ICU data and application library paths name what the engine brings itself: Qt links
    // its ICU, and the application is this library.

    engine->m_clock.start();
    prepareApplicationProcess();
    // The entry-point arguments go to the application, not to Qt's own option parsing.
    engine->m_argv[0] = engine->m_programName.data();
    engine->m_application = std::make_unique<QGuiApplication>(engine->m_argc, engine->m_argv);
    configureApplication();
    engine->m_qmlEngine = std::make_unique<QQmlApplicationEngine>();
    if (!engine->m_assetsPath.isEmpty()) {
        const QString assets = resolved(engine->m_assetsPath);
        engine->m_qmlEngine->addImportPath(assets + QStringLiteral("/qml"));
        QCoreApplication::addLibraryPath(assets + QStringLiteral("/plugins"));
    }
    g_current = engine.get();
    // The host runs the message loop: ending the application is the host's to do.
    setHostCloseHandler([] {
        if (!g_current)
            throw AppError(QStringLiteral("no engine to close"));
        g_current->requestHostClose();
    });
    return engine.release();
}

ZxrEngine::~ZxrEngine()
{
    if (m_fullScreenCallback)
        WindowMode::setHostFullScreenHandler({});
    m_unexposedFrameTimer.reset();
    // The view goes with the QML engine; the foreign window only wraps the host's, and would
    // take its children with it.
    if (view.window && m_hostWindow)
        view.window->setParent(nullptr);
    m_hostWindow.reset();
    m_qmlEngine.reset();
    m_application.reset();
    if (g_current == this) {
        g_current = nullptr;
        setHostCloseHandler({});
    }
}

bool ZxrEngine::startView(int width, int height)
{
    // The host shows its window once there is content; until then the view stays hidden, and it
    // never gets a frame of its own.
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    m_qmlEngine->setInitialProperties({
        {QStringLiteral("visible"), false},
        {QStringLiteral("width"), qRound(width / ratio)},
        {QStringLiteral("height"), qRound(height / ratio)},
        {QStringLiteral("flags"), static_cast<int>(Qt::Window | Qt::FramelessWindowHint)},
    });

    auto state = std::make_shared<StartState>();
    auto task = runStart(m_qmlEngine.get(), m_clock, state);
    Q_UNUSED(task);
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(kStartLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->done) {
        qCWarning(lcEmbedding).noquote() << "EmbeddedEngine: the application did not start within" << kStartLimitMs << "ms";
        return false;
    }
    if (!state->shell)
        return false;

    view.window = state->shell;
    view.window->create();
    // frameSwapped comes from the render thread; the host's callback runs on the UI thread.
    QObject::connect(view.window, &QQuickWindow::frameSwapped, view.window, [this] { deliverFrame(); },
                     Qt::QueuedConnection);
    return true;
}

void ZxrEngine::forceRedraw()
{
    if (!view.window)
        return;
    if (!view.window->isVisible())
        view.window->setVisible(true);
    view.window->update();
    if (m_frameCallback && !view.window->isExposed()) {
        if (!m_unexposedFrameTimer) {
            m_unexposedFrameTimer = std::make_unique<QTimer>();
            m_unexposedFrameTimer->setSingleShot(true);
            QObject::connect(m_unexposedFrameTimer.get(), &QTimer::timeout, [this] {
                if (m_frameCallback && view.window && !view.window->isExposed()) {
                    qCInfo(lcEmbedding).noquote() << "EmbeddedEngine: view not exposed; asking the host to show its window";
                    deliverFrame();
                }
            });
        }
        m_unexposedFrameTimer->start(m_unexposedFrameWait);
    }
}

void ZxrEngine::setNextFrameCallback(ZxrFrameCallback callback, void *userData)
{
    m_frameCallback = callback;
    m_frameUserData = userData;
}

void ZxrEngine::setCloseRequestCallback(ZxrCloseRequestCallback callback, void *userData)
{
    m_closeCallback = callback;
    m_closeUserData = userData;
}

void ZxrEngine::setFullScreenCallback(ZxrFullScreenCallback callback, void *userData)
{
    m_fullScreenCallback = callback;
    m_fullScreenUserData = userData;
    if (!callback) {
        WindowMode::setHostFullScreenHandler({});
        return;
    }
    WindowMode::setHostFullScreenHandler([this](bool on) {
        if (m_fullScreenCallback)
            m_fullScreenCallback(on, m_fullScreenUserData);
    });
}

bool ZxrEngine::adoptHostWindow(uintptr_t hostWindow)
{
    if (!view.window || !hostWindow)
        return false;
    std::unique_ptr<QWindow> host(QWindow::fromWinId(static_cast<WId>(hostWindow)));
    if (!host) {
        qCWarning(lcEmbedding).noquote() << "EmbeddedEngine: the host's window cannot be used";
        return false;
    }
    // A child of the host's window for Qt too (on Windows that gives it the child style), at the
    // client area's origin; the host sizes it from here on.
    const QSize size = view.window->size();
    view.window->setParent(host.get());
    view.window->setGeometry(QRect(QPoint(0, 0), size));
    m_hostWindow = std::move(host);
    return true;
}

void ZxrEngine::requestHostClose()
{
    if (!m_closeCallback)
        throw AppError(QStringLiteral("the host takes no close request"));
    qCInfo(lcEmbedding).noquote() << "EmbeddedEngine: asking the host to close";
    m_closeCallback(m_closeUserData);
}

void ZxrEngine::deliverFrame()
{
    if (!m_frameCallback)
        return;
    // Cleared first: the callback may set the next one.
    ZxrFrameCallback callback = m_frameCallback;
    m_frameCallback = nullptr;
    callback(m_frameUserData);
}

ZxrPluginRegistrar *ZxrEngine::registrar(const char *pluginName)
{
    if (!pluginName)
        return nullptr;
    m_registrars.push_back(std::make_unique<ZxrPluginRegistrar>(ZxrPluginRegistrar{this, QString::fromUtf8(pluginName)}));
    return m_registrars.back().get();
}

void ZxrEngine::reloadSystemFonts()
{
    // Setting the application font again makes every item lay out its text with the new fonts.
    QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}
