/*
 * Switches full screen through the host's handler when one is installed, and otherwise on the
 * given window, whose earlier visibility is kept for the way back.
 */
#include "window_mode.h"

#include "qml_instance.h"

WindowMode &WindowMode::instance()
{
    static WindowMode mode;
    return mode;
}

WindowMode *WindowModeForeign::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(WindowMode::instance());
}

void WindowMode::setHostFullScreenHandler(std::function<void(bool)> handler)
{
    instance().m_host = std::move(handler);
}

void WindowMode::setFullScreen(QWindow *window, bool on)
{
    if (m_host) {
        m_host(on);
        return;
    }
    if (!window)
        return;
    if (on) {
        // A window already in full screen is remembered as Windowed, or leaving would restore full
        // screen.
        m_before = window->visibility() == QWindow::FullScreen ? QWindow::Windowed : window->visibility();
        window->setVisibility(QWindow::FullScreen);
    } else {
        window->setVisibility(m_before);
    }
}
