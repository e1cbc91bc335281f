/*
 * Carries the main window's position, size and maximised state from one run to the next. The
 * constructor reads the file and accepts the four geometry numbers only together;
 * initialProperties() turns them into start values fitted to the present screens. After follow(),
 * window signals keep the members current, and they are written when the application is about to
 * quit. A null m_normal means that no geometry is known: nothing is restored and nothing is saved.
 */
#include "window_placement.h"

#include "platform/private_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWindow>

namespace {

// Part of a saved window that must stay on a screen for it to be reachable by its title bar.
constexpr int kMinVisible = 64;
constexpr int kMinSide = 200;
constexpr int kMaxSide = 100000;

} // namespace

WindowPlacement::WindowPlacement(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Malformed text yields an empty object, whose missing numbers then fail the checks below.
    const QJsonObject saved = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    // Accepts whole numbers within the range: a width of 150 is below 200, and 800.5 differs from
    // its int value 800, so both fail. The range is tested before the cast, which therefore cannot
    // overflow. Once ok is false, it stays false.
    const auto number = [&](const char *key, int low, int high, bool *ok) {
        const QJsonValue v = saved.value(QLatin1String(key));
        const double d = v.toDouble(-1e12);
        *ok = *ok && v.isDouble() && d >= low && d <= high && d == double(int(d));
        return *ok ? int(d) : 0;
    };
    bool ok = true;
    // The order in which these arguments are evaluated is unspecified, which does no harm because
    // each call can only lower ok.
    const QRect rect(number("x", -kMaxSide, kMaxSide, &ok), number("y", -kMaxSide, kMaxSide, &ok),
                     number("width", kMinSide, kMaxSide, &ok), number("height", kMinSide, kMaxSide, &ok));
    if (!ok)
        return;
    m_normal = rect;
    m_maximized = saved.value(QLatin1String("maximized")).toBool(false);
}

QVariantMap WindowPlacement::initialProperties(const QList<QRect> &availableScreens) const
{
    if (m_normal.isNull())
        return {};
    for (const QRect &screen : availableScreens) {
        const QRect seen = screen.intersected(m_normal);
        // On a screen spanning x 0 to 1919, a window at x 1860 shows 60 pixels and is passed over.
        // The last test covers a title bar above the screen: with the top at 0, a window top of
        // -64 is accepted and -65 is not.
        if (seen.width() < kMinVisible || seen.height() < kMinVisible || m_normal.top() < screen.top() - kMinVisible)
            continue;
        // Never larger than the screen it is on.
        QVariantMap properties{{QStringLiteral("x"), m_normal.x()},
                               {QStringLiteral("y"), m_normal.y()},
                               {QStringLiteral("width"), std::min(m_normal.width(), screen.width())},
                               {QStringLiteral("height"), std::min(m_normal.height(), screen.height())}};
        if (m_maximized)
            properties.insert(QStringLiteral("visibility"), int(QWindow::Maximized));
        return properties;
    }
    // Off every screen: only the size and the state carry over.
    QVariantMap properties;
    // Leaving out x and y keeps the window from opening where no screen is. The size is capped to
    // the first screen, which the caller makes the primary one.
    if (!availableScreens.isEmpty()) {
        properties.insert(QStringLiteral("width"), std::min(m_normal.width(), availableScreens.first().width()));
        properties.insert(QStringLiteral("height"), std::min(m_normal.height(), availableScreens.first().height()));
    }
    if (m_maximized)
        properties.insert(QStringLiteral("visibility"), int(QWindow::Maximized));
    return properties;
}

void WindowPlacement::follow(QWindow *window)
{
    // Recorded at once, so a run in which the window never moves or resizes still has current
    // values to save.
    record(window);
    const auto update = [this, window] { record(window); };
    connect(window, &QWindow::xChanged, this, update);
    connect(window, &QWindow::yChanged, this, update);
    connect(window, &QWindow::widthChanged, this, update);
    connect(window, &QWindow::heightChanged, this, update);
    connect(window, &QWindow::windowStateChanged, this, update);
    // save() works from the members alone and does not need the window at quitting time.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlacement::save);
}

void WindowPlacement::record(QWindow *window)
{
    const Qt::WindowStates state = window->windowStates();
    if (state & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return; // keep the state it will come back to
    // Updated before the geometry test below, which depends on the new value.
    m_maximized = state & Qt::WindowMaximized;
    // While maximised the geometry is the screen's; the normal one is what it was before.
    if (!m_maximized && window->isVisible())
        m_normal = window->geometry();
}

void WindowPlacement::save() const
{
    // Still null when nothing was loaded and the window was never seen visible in its normal
    // state, for example a first run spent entirely maximised.
    if (m_normal.isNull())
        return;
    // The constructor requires all four numbers under these same keys, so renaming one only here
    // would discard the whole placement at the next start.
    const QJsonObject saved{{QStringLiteral("x"), m_normal.x()},
                            {QStringLiteral("y"), m_normal.y()},
                            {QStringLiteral("width"), m_normal.width()},
                            {QStringLiteral("height"), m_normal.height()},
                            {QStringLiteral("maximized"), m_maximized}};
    if (PrivateFile::ensureFolder(QFileInfo(m_filePath).absolutePath()))
        PrivateFile::write(m_filePath, QJsonDocument(saved).toJson(QJsonDocument::Compact));
}
