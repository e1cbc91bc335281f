/*
 * Wraps one top-level window in an object and routes the window's messages to it. create passes
 * the object through CreateWindowExW to windowProc, which stores it in the window's user data at
 * WM_NCCREATE and hands later messages to the virtual handleMessage. A hosted child window is
 * fitted to the client area on every size change and gets the focus on activation. All objects
 * share one window class through a live-object count and a registered flag; neither is locked, so
 * the objects belong on one thread.
 */
#include "win32_window.h"

#include "dpi_scaling.h"
#include "resources/resource.h"
#include "title_bar_theme.h"
#include "zxr_embedding.h"

#include <dwmapi.h>

// Older SDK headers lack the attribute; its value is fixed by Windows 10 20H1 and later.
#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

namespace {

constexpr wchar_t kWindowClassName[] = L"APP_RUNNER_WIN32_WINDOW";
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kAppsUseLightTheme[] = L"AppsUseLightTheme";

// Counts Win32Window objects, not open windows; the class is unregistered when it reaches zero.
int g_activeWindowCount = 0;
bool g_classRegistered = false;

using EnableNonClientDpiScalingFn = BOOL(WINAPI *)(HWND);

// Title bar and borders follow the DPI on systems that offer it (Windows 10 1607 and later);
// elsewhere they stay unscaled and the window still works.
void enableFullDpiSupportIfAvailable(HWND window)
{
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    // Looked up at run time, because a direct import would stop the program from starting on
    // systems without the function.
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFn>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

// Registers the class on first use and returns its name, or null if that fails. While the class
// stays registered, later calls ignore the procedure argument.
const wchar_t *windowClass(WNDPROC procedure)
{
    if (!g_classRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.cbClsExtra = 0;
        windowClass.cbWndExtra = 0;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // Without a background brush the system does not erase the client area, which the hosted
        // child is meant to cover.
        windowClass.hbrBackground = nullptr;
        windowClass.lpszMenuName = nullptr;
        windowClass.lpszClassName = kWindowClassName;
        if (!RegisterClassW(&windowClass))
            return nullptr;
        g_classRegistered = true;
    }
    return kWindowClassName;
}

void unregisterWindowClass()
{
    UnregisterClassW(kWindowClassName, nullptr);
    g_classRegistered = false;
}

} // namespace

Win32Window::Win32Window()
{
    ++g_activeWindowCount;
}

Win32Window::~Win32Window()
{
    // Lowered before destroy, so that the last object sees zero there and unregisters the class.
    // Virtual calls from this destructor reach only this class's empty onDestroyed, so a derived
    // class must do its own cleanup in its own destructor.
    --g_activeWindowCount;
    destroy();
}

bool Win32Window::create(const std::wstring &title, const Point &origin, const Size &size)
{
    // Drops an earlier window first, so create can be called again on the same object. This runs
    // onDestroyed even when there was no window yet.
    destroy();
    const wchar_t *className = windowClass(windowProc);
    if (!className)
        return false;

    // The origin is taken as physical pixels to find its monitor.
    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const unsigned dpi = zxr_get_dpi_for_monitor(monitor);

    // The last argument carries this object to WM_NCCREATE. The style lacks WS_VISIBLE, so the
    // title bar theme is applied before anything can be seen.
    HWND window = CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPEDWINDOW,
                                  scaleForDpi(static_cast<int>(origin.x), dpi),
                                  scaleForDpi(static_cast<int>(origin.y), dpi),
                                  scaleForDpi(static_cast<int>(size.width), dpi),
                                  scaleForDpi(static_cast<int>(size.height), dpi),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    applyTitleBarTheme(window);
    // If onCreated returns false the window still exists, and it stays until destroy or the
    // destructor runs.
    return onCreated();
}

bool Win32Window::show()
{
    // ShowWindow reports whether the window was visible before, so the first show of a hidden
    // window returns false without having failed.
    return ShowWindow(m_window, SW_SHOWNORMAL);
}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        auto *createStruct = reinterpret_cast<CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(createStruct->lpCreateParams));
        auto *that = static_cast<Win32Window *>(createStruct->lpCreateParams);
        enableFullDpiSupportIfAvailable(window);
        // Set here rather than after CreateWindowExW returns, because messages sent during
        // creation already reach handleMessage, and clientArea needs the handle.
        that->m_window = window;
    } else if (Win32Window *that = fromHandle(window)) {
        return that->handleMessage(window, message, wparam, lparam);
    }
    // WM_NCCREATE must end up here too, since creation is abandoned unless it returns TRUE.
    // Messages that arrive before it find no object and also get the default handling.
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Cleared first so that the nested destroy does not call DestroyWindow on a window already
        // going away. When destroy itself started this, onDestroyed runs twice, so overrides must
        // tolerate repeated calls.
        m_window = nullptr;
        destroy();
        if (m_quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // The system suggests a rectangle already scaled for the new DPI; using it as given keeps
        // the window in place under the pointer while it is dragged between monitors.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        const RECT frame = clientArea();
        if (m_child)
            MoveWindow(m_child, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        if (m_child)
            SetFocus(m_child);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    case WM_GETMINMAXINFO:
        if (m_minimumClient.width > 0 && m_minimumClient.height > 0) {
            // The pages' smallest layout, as a client area at this window's DPI plus its frame.
            const unsigned dpi = zxr_get_dpi_for_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
            RECT frame{0, 0, scaleForDpi(static_cast<int>(m_minimumClient.width), dpi),
                       scaleForDpi(static_cast<int>(m_minimumClient.height), dpi)};
            // Grows the rectangle outwards, so left and top turn negative and the full size is a
            // difference. With 8-pixel side borders, a 480-pixel client runs from -8 to 488, which
            // makes 496.
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
            auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
            limits->ptMinTrackSize.x = frame.right - frame.left;
            limits->ptMinTrackSize.y = frame.bottom - frame.top;
            return 0;
        }
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::destroy()
{
    onDestroyed();
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (g_activeWindowCount == 0)
        unregisterWindowClass();
}

Win32Window *Win32Window::fromHandle(HWND window) noexcept
{
    return reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Win32Window::setChildContent(HWND content)
{
    m_child = content;
    // A child window, not an owned top-level one moved inside: the system then clips, positions
    // and activates it as part of this window.
    const LONG_PTR style = GetWindowLongPtrW(content, GWL_STYLE);
    // WS_CHILD and WS_POPUP exclude each other, and SetParent changes neither, so the style is
    // converted before the window is moved in.
    SetWindowLongPtrW(content, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP | WS_CAPTION | WS_THICKFRAME)) | WS_CHILD);
    SetParent(content, m_window);
    const RECT frame = clientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(m_child);
}

void Win32Window::setFullScreen(bool on)
{
    if (!m_window || on == m_fullScreen)
        return;
    if (on) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        m_placementBefore.length = sizeof m_placementBefore;
        // Both queries come before any change, so a failure leaves the window and m_fullScreen as
        // they were.
        if (!GetWindowPlacement(m_window, &m_placementBefore)
            || !GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
            return;
        m_styleBefore = GetWindowLongPtrW(m_window, GWL_STYLE);
        // Removes the caption, sizing border, system menu and the two box buttons, and keeps other
        // bits such as WS_VISIBLE.
        SetWindowLongPtrW(m_window, GWL_STYLE, m_styleBefore & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
        const RECT &area = monitor.rcMonitor;
        // rcMonitor includes the area under the taskbar, unlike rcWork. SWP_FRAMECHANGED is needed
        // because the system caches the frame and would not apply the new style otherwise.
        SetWindowPos(m_window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        // The style goes back before the placement, so the old size is applied to a framed window;
        // the last call moves nothing and only makes the system recompute the frame.
        SetWindowLongPtrW(m_window, GWL_STYLE, m_styleBefore);
        SetWindowPlacement(m_window, &m_placementBefore);
        SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    m_fullScreen = on;
}

RECT Win32Window::clientArea() const
{
    RECT frame{};
    GetClientRect(m_window, &frame);
    return frame;
}

bool Win32Window::onCreated()
{
    return true;
}

void Win32Window::onDestroyed()
{
}

void Win32Window::applyTitleBarTheme(HWND window)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A missing value or one that is not a DWORD gives an error status, which becomes nullopt and
    // leaves the title bar as it is.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightTheme, RRF_RT_REG_DWORD,
                                        nullptr, &value, &size);
    const std::optional<bool> dark = darkTitleBarFor(status == ERROR_SUCCESS ? std::optional<std::uint32_t>(value)
                                                                             : std::nullopt);
    if (!dark)
        return;
    const BOOL enable = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &enable, sizeof(enable));
}
