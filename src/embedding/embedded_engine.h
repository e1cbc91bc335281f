#pragma once

#include "zxr_embedding.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;
class QTimer;
class QWindow;

// A plug-in's handle on the engine it registered with.
struct ZxrPluginRegistrar
{
    ZxrEngine *engine;
    QString pluginName;
};

// The view: the shell's QQuickWindow, whose native window the host adopts as its child.
struct ZxrView
{
    QPointer<QQuickWindow> window;
};

// The engine behind the embedding interface: the application (QGuiApplication, the QML engine and
// the start-up sequence) run inside a host's process and window.
struct ZxrEngine
{
    // Copies the settings; nullptr and a log line when they cannot be used.
    static ZxrEngine *create(const ZxrEngineProjectSettings &settings);
    ~ZxrEngine();

    // Runs the start-up and loads the shell into a hidden, frameless window of the given physical
    // size. False (with a log line) when the application could not start.
    bool startView(int width, int height);
    void forceRedraw();
    void setNextFrameCallback(ZxrFrameCallback callback, void *userData);
    void setCloseRequestCallback(ZxrCloseRequestCallback callback, void *userData);
    void setFullScreenCallback(ZxrFullScreenCallback callback, void *userData);
    // Makes the view a child of the host's native window; false when that window is unusable.
    bool adoptHostWindow(uintptr_t hostWindow);
    // The application asks to end: the host's callback, or an error when the host set none.
    void requestHostClose();
    ZxrPluginRegistrar *registrar(const char *pluginName);
    void reloadSystemFonts();

    // The arguments the host gave the application's entry point, in order.
    const QStringList &entryPointArguments() const { return m_arguments; }
    // The plug-ins registered so far, in registration order.
    const QStringList &registeredPlugins() const { return m_registeredPlugins; }
    void notePluginRegistered(const QString &name) { m_registeredPlugins.append(name); }

    // How long a first frame may wait for its window to be exposed before the host is told to
    // show the window anyway (a child of a hidden window is never exposed on some systems).
    void setUnexposedFrameWait(int milliseconds) { m_unexposedFrameWait = milliseconds; }

    ZxrViewController *controller = nullptr;
    ZxrView view;

    // The engine the application runs in, if any.
    static ZxrEngine *current();

private:
    ZxrEngine() = default;
    void deliverFrame();

    QStringList m_arguments;
    QStringList m_registeredPlugins;
    QString m_assetsPath;
    std::vector<std::unique_ptr<ZxrPluginRegistrar>> m_registrars;
    // QGuiApplication keeps a reference to argc and the argv array for its whole life.
    int m_argc = 1;
    std::string m_programName = "zxrstudy";
    char *m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
    std::unique_ptr<QQmlApplicationEngine> m_qmlEngine;
    QElapsedTimer m_clock;
    ZxrFullScreenCallback m_fullScreenCallback = nullptr;
    void *m_fullScreenUserData = nullptr;
    // The host's window as Qt knows it (a foreign window), the view's parent once adopted.
    std::unique_ptr<QWindow> m_hostWindow;
    ZxrCloseRequestCallback m_closeCallback = nullptr;
    void *m_closeUserData = nullptr;
    ZxrFrameCallback m_frameCallback = nullptr;
    void *m_frameUserData = nullptr;
    std::unique_ptr<QTimer> m_unexposedFrameTimer;
    int m_unexposedFrameWait = 1000;
};

struct ZxrViewController
{
    ZxrEngine *engine = nullptr;
};
