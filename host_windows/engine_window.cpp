#include "engine_window.h"

#include "plugin_registrant.h"

EngineWindow::EngineWindow(const EngineProject &project)
    : m_project(project)
{
}

EngineWindow::~EngineWindow()
{
    // The base destructor can no longer reach this class's onDestroyed.
    onDestroyed();
}

bool EngineWindow::onCreated()
{
    if (!Win32Window::onCreated())
        return false;

    const RECT frame = clientArea();
    // The controller owns the engine from here on, and destroys it when it fails.
    m_controller = zxr_view_controller_create(frame.right - frame.left, frame.bottom - frame.top,
                                              zxr_engine_create(&m_project.settings()));
    if (!m_controller)
        return false;
    ZxrEngine *engine = zxr_view_controller_get_engine(m_controller);
    ZxrView *view = zxr_view_controller_get_view(m_controller);
    if (!engine || !view)
        return false;
    registerPlugins(engine);
    // The engine makes its view a child of this window; the window then fills its client area
    // with it and keeps it at least as large as the pages' smallest layout.
    if (!zxr_view_controller_set_host_window(m_controller, reinterpret_cast<uintptr_t>(handle())))
        return false;
    setChildContent(reinterpret_cast<HWND>(zxr_view_get_native_window(view)));
    int minimumWidth = 0;
    int minimumHeight = 0;
    zxr_view_get_minimum_size(view, &minimumWidth, &minimumHeight);
    if (minimumWidth > 0 && minimumHeight > 0)
        setMinimumClientSize({static_cast<unsigned>(minimumWidth), static_cast<unsigned>(minimumHeight)});
    // Full screen is the whole window's: the player asks, this window covers the monitor.
    zxr_engine_set_full_screen_callback(engine, [](bool on, void *window) {
        static_cast<EngineWindow *>(window)->setFullScreen(on);
    }, this);

    // The application runs inside this program's message loop and cannot end it: when it asks to
    // end (the student leaves it, or an update is about to be installed), the window closes the
    // normal way, which ends the loop.
    zxr_engine_set_close_request_callback(engine, [](void *window) {
        PostMessageW(static_cast<EngineWindow *>(window)->handle(), WM_CLOSE, 0, 0);
    }, this);

    // Shown only once there is rendered content, so the student never sees an empty frame.
    zxr_engine_set_next_frame_callback(engine, [](void *window) { static_cast<EngineWindow *>(window)->show(); }, this);
    zxr_view_controller_force_redraw(m_controller);
    return true;
}

void EngineWindow::onDestroyed()
{
    if (m_controller) {
        zxr_view_controller_destroy(m_controller);
        m_controller = nullptr;
    }
    Win32Window::onDestroyed();
}

LRESULT EngineWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (m_controller) {
        intptr_t result = 0;
        if (zxr_view_controller_handle_top_level_message(m_controller, window, message, wparam, lparam, &result))
            return result;
    }
    if (message == WM_FONTCHANGE && m_controller)
        zxr_engine_reload_system_fonts(zxr_view_controller_get_engine(m_controller));
    return Win32Window::handleMessage(window, message, wparam, lparam);
}
