/*
 * Chooses between Qt Quick's software renderer and OpenGL in two stages linked by g_undecided. The
 * first looks at environment variables and, on Linux, at render device nodes and the X server's
 * extensions. If those settle nothing, the second takes a stored answer whose key matches the
 * current machine, or creates an OpenGL context, judges the renderer's name and stores the result.
 * That context needs the QGuiApplication, which is why the probe cannot move into the first stage.
 */
#include "scene_graph_choice.h"

#include <QDir>
#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef ZXR_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

bool g_undecided = false;

QStringList renderNodes()
{
    return QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System, QDir::Name);
}

bool willUseX11()
{
    // An explicit platform outranks the display variables, and the prefix test also accepts "xcb"
    // followed by options. Without one, a session with both DISPLAY and WAYLAND_DISPLAY does not
    // count as X11, so the X server is not queried.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// Xvfb, VNC and xrdp servers offer neither DRI3 nor DRI2: whatever OpenGL they have is software.
bool xServerHasDirectRendering()
{
#ifdef ZXR_HAVE_XCB
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect normally returns an object even when it fails, and that object must still be
    // disconnected.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return true; // cannot tell here; the probe decides
    }
    bool found = false;
    // Either extension is enough. A missing reply counts as absent, and each reply received
    // belongs to the caller, hence the free().
    for (const char *name : {"DRI3", "DRI2"}) {
        auto cookie = xcb_query_extension(connection, uint16_t(qstrlen(name)), name);
        if (xcb_query_extension_reply_t *reply = xcb_query_extension_reply(connection, cookie, nullptr)) {
            found = found || reply->present;
            free(reply);
        }
    }
    xcb_disconnect(connection);
    return found;
#else
    return true;
#endif
}

QString cacheFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/Ostrevan/ZXR Study/scene-graph-choice");
}

// The probe's answer holds as long as the display and the render devices stay the same.
QString machineKey()
{
    // DISPLAY ":0", WAYLAND_DISPLAY "wayland-0" and one node give ":0|wayland-0|renderD128". The
    // nodes are listed by name, so their order does not change the key between runs.
    return QStringLiteral("%1|%2|%3")
        .arg(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"), renderNodes().join(QLatin1Char(',')));
}

std::optional<bool> cachedSoftware()
{
    QFile file(cacheFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // A stored file "key\nsoftware\n" splits into the key, the answer and an empty tail. An empty
    // file gives a single element and is rejected by the size test.
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != machineKey())
        return std::nullopt;
    if (lines[1] == "software")
        return true;
    if (lines[1] == "opengl")
        return false;
    return std::nullopt;
}

void storeSoftware(bool software)
{
    QDir().mkpath(QFileInfo(cacheFile()).path());
    // QSaveFile replaces the target only on commit(), so a reader finds the old answer or the
    // complete new one. If storing fails, the next undecided run probes again.
    QSaveFile file(cacheFile());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(machineKey().toUtf8() + '\n' + (software ? "software" : "opengl") + '\n');
    file.commit();
}

// ~125 ms and ~55 MB the first time on a machine; hence the cache.
bool probeSoftware()
{
    QOpenGLContext context;
    // Without a usable context OpenGL cannot draw, so failure here or in makeCurrent() counts as
    // software.
    if (!context.create())
        return true;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return true;
    // The string belongs to OpenGL and can be queried only while the context is current, so it is
    // examined before doneCurrent().
    const auto *name = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const bool software = !name || isSoftwareRendererName(QString::fromLatin1(name));
    context.doneCurrent();
    return software;
}

} // namespace

bool isSoftwareRendererName(const QString &renderer)
{
    static const char *const names[] = {"llvmpipe", "softpipe", "software rasterizer", "swrast",
                                        "microsoft basic render driver", "gdi generic"};
    // The comparison is by lower-case substring: "LLVMPIPE (LLVM)" matches "llvmpipe". New table
    // entries must therefore be lower case.
    const QString lower = renderer.toLower();
    for (const char *name : names) {
        if (lower.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

void chooseSceneGraph()
{
    g_undecided = false;
    // Returning with the flag cleared makes confirmSceneGraphChoice() do nothing, which leaves the
    // user's backend in force.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
#ifdef Q_OS_LINUX
    // Evaluated left to right, so a connection to the X server is opened only when the cheaper
    // tests have not already chosen software.
    if (qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE") || renderNodes().isEmpty()
        || (willUseX11() && !xServerHasDirectRendering())) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
#else
    if (qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return;
    }
#endif
    g_undecided = true;
}

void confirmSceneGraphChoice()
{
    if (!g_undecided)
        return;
    g_undecided = false;
    std::optional<bool> software = cachedSoftware();
    if (!software) {
        software = probeSoftware();
        storeSoftware(*software);
    }
    // OpenGL is set explicitly too, because the platform's default may be another graphics API.
    QQuickWindow::setGraphicsApi(*software ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL);
}
