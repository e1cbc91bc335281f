#pragma once

#include <windows.h>

#include <string>

// The top-level window of the program: DPI-aware creation, a title bar that follows the user's
// light or dark app theme, and one hosted child window that fills the client area.
class Win32Window
{
public:
    struct Point
    {
        unsigned x;
        unsigned y;
    };
    struct Size
    {
        unsigned width;
        unsigned height;
    };

    Win32Window();
    virtual ~Win32Window();

    // Creates the window hidden, at origin and size given in logical pixels and scaled for the
    // DPI of the monitor nearest to origin. False if the class, the window or onCreated fails.
    bool create(const std::wstring &title, const Point &origin, const Size &size);
    bool show();
    void destroy();

    void setChildContent(HWND content);
    // The client area never gets smaller than this, in logical pixels scaled for the window's DPI.
    void setMinimumClientSize(const Size &size) { m_minimumClient = size; }
    // Over the whole monitor without a frame, or back to the frame and place it had before.
    void setFullScreen(bool on);
    HWND handle() const { return m_window; }
    void setQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }
    RECT clientArea() const;

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool onCreated();
    virtual void onDestroyed();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static Win32Window *fromHandle(HWND window) noexcept;
    static void applyTitleBarTheme(HWND window);

    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_child = nullptr;
    Size m_minimumClient{0, 0};
    bool m_fullScreen = false;
    LONG_PTR m_styleBefore = 0;
    WINDOWPLACEMENT m_placementBefore{};
};
