/*
 * Reads a monitor's effective horizontal DPI on Windows, falling back to the screen device
 * context's LOGPIXELSX and then to 96; other platforms get 96 at once.
 */
#include "monitor_dpi.h"

#if defined(_WIN32)
#include <windows.h>

namespace {

// GetDpiForMonitor lives in Shcore.dll from Windows 8.1 on; looked up so older systems still start.
using GetDpiForMonitorFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

} // namespace

unsigned monitorDpi(void *monitor)
{
    if (HMODULE shcore = LoadLibraryA("Shcore.dll")) {
        auto getDpi = reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0;
        UINT y = 0;
        // A null monitor or a missing entry point skips the call, leaving x at 0 for the fallback
        // below.
        const bool known = getDpi && monitor && SUCCEEDED(getDpi(static_cast<HMONITOR>(monitor), kEffectiveDpi, &x, &y));
        // getDpi points into this library, so it is released only after the call.
        FreeLibrary(shcore);
        if (known && x > 0)
            return x;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

#else

unsigned monitorDpi(void *)
{
    return 96;
}

#endif
