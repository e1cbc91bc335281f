// A stand-in for the engine library, for the host's smoke test under Wine: it implements the
// embedding interface with a plain child window and writes every call it receives, one line
// each, to the file named by ZXR_STANDIN_LOG. Switches (environment):
//   ZXR_STANDIN_DPI=<n>                  the DPI it reports for every monitor (default: the engine's answer)
//   ZXR_STANDIN_FAIL=engine|view         fail creating the engine or the view controller
//   ZXR_STANDIN_CLOSE_AFTER_FRAME_MS=<n> close the top-level window n ms after the first frame
//   ZXR_STANDIN_APP_ENDS_AFTER_FRAME_MS=<n> n ms after the first frame, ask the host to close, as
//                                        the application does when the student leaves it
//   ZXR_STANDIN_AFTER_FRAME=shrink|full-screen  after the first frame, make the top-level window
//                                        100 x 100 pixels, or enter and leave full screen as the
//                                        player does; the outcome goes to the log, then the window closes
#include "monitor_dpi.h"
#include "zxr_embedding.h"

#include <windows.h>
#include <objbase.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Allocated by zxr_engine_get_plugin_registrar and freed in destroyEngine, so a registrar pointer
// is valid only as long as its engine. The back pointer does not own the engine.
struct ZxrPluginRegistrar
{
    std::string name;
    ZxrEngine *engine;
};

struct ZxrView
{
    HWND window = nullptr;
};

// Holds one slot per callback, each with the user data passed back to it. A slot is null until the
// host sets it, and the view procedure checks for that before calling.
struct ZxrEngine
{
    std::vector<ZxrPluginRegistrar *> registrars;
    // Not owned. While it is set, the controller owns this engine and zxr_engine_destroy refuses
    // to free it.
    ZxrViewController *controller = nullptr;
    ZxrFrameCallback frameCallback = nullptr;
    void *frameUserData = nullptr;
    ZxrCloseRequestCallback closeCallback = nullptr;
    void *closeUserData = nullptr;
    ZxrFullScreenCallback fullScreenCallback = nullptr;
    void *fullScreenUserData = nullptr;
};

// Owns the engine, the view and both windows; zxr_view_controller_destroy releases them together.
struct ZxrViewController
{
    ZxrEngine *engine = nullptr;
    ZxrView view;
    HWND parking = nullptr;
};

namespace {

// Timer identifiers on the view window; WM_TIMER delivers them in wparam, which is how viewProc
// tells the three apart.
constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT_PTR kCloseTimer = 2;
constexpr UINT_PTR kAppEndsTimer = 3;

// An unset variable and an empty one both give an empty string. Numeric switches pass that to
// atoi, which yields 0, so they count as off.
std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Appends one printf-style line to the log, or does nothing when no path is set or the file cannot
// be opened.
void record(const char *format, ...)
{
    // Opened once, at the first call, so the variable must be set before then. Binary append mode
    // keeps earlier contents and stops the runtime from turning each line feed into a carriage
    // return and line feed.
    static FILE *log = [] {
        const std::string path = environment("ZXR_STANDIN_LOG");
        return path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    }();
    if (!log)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(log, format, arguments);
    va_end(arguments);
    std::fputc('\n', log);
    // Flushed per line so that the log is complete up to the last call even if the process ends
    // abruptly.
    std::fflush(log);
}

// Writes each byte as two hex digits so that spaces, line breaks or non-ASCII bytes cannot break
// the one-line format. For example "Az" gives 417a, and an empty text gives "-" so the field is
// still visible.
std::string hex(const char *text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Read as unsigned bytes: a plain char may be signed, and a byte from 0x80 up would then give
    // a negative index into digits.
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(text); *c; ++c) {
        out += digits[*c >> 4];
        out += digits[*c & 15];
    }
    return out.empty() ? "-" : out;
}

// Walks up the parent chain, so the answer is the hidden parking window before
// zxr_view_controller_set_host_window and the host's top-level window afterwards.
HWND topLevel(const ZxrViewController *controller)
{
    return GetAncestor(controller->view.window, GA_ROOT);
}

// The four rect numbers are left, top, width and height, not the right and bottom edges: a window
// from 10,10 to 110,60 is logged as 10,10,100,50.
void recordTopLevel(const char *what, const ZxrViewController *controller)
{
    HWND root = topLevel(controller);
    RECT rect{};
    GetWindowRect(root, &rect);
    wchar_t className[64] = L"";
    GetClassNameW(root, className, 64);
    char narrowClass[64] = "";
    WideCharToMultiByte(CP_UTF8, 0, className, -1, narrowClass, sizeof narrowClass, nullptr, nullptr);
    record("%s top-level-visible=%d class=%s rect=%ld,%ld,%ld,%ld", what, IsWindowVisible(root) ? 1 : 0, narrowClass,
           rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Plays the engine's running side. The frame timer runs the host's callback and then the switches
// that follow the first frame; those may start the close or application-end timer, which come back
// through the same WM_TIMER branch.
LRESULT CALLBACK viewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Null while the window is being created, because the pointer is stored only after
    // CreateWindowExW returns.
    auto *controller = reinterpret_cast<ZxrViewController *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_TIMER:
        // A window timer repeats until it is killed, so this makes each of the three fire once per
        // SetTimer.
        KillTimer(window, wparam);
        if (!controller)
            return 0;
        if (wparam == kFrameTimer) {
            ZxrEngine *engine = controller->engine;
            recordTopLevel("frame", controller);
            if (engine->frameCallback) {
                // The slot is cleared before the call, so the callback runs for one frame only and
                // may register a new one from inside itself without having it wiped afterwards.
                ZxrFrameCallback callback = engine->frameCallback;
                engine->frameCallback = nullptr;
                callback(engine->frameUserData);
            }
            recordTopLevel("after-frame", controller);
            const int closeAfter = std::atoi(environment("ZXR_STANDIN_CLOSE_AFTER_FRAME_MS").c_str());
            if (closeAfter > 0)
                SetTimer(window, kCloseTimer, static_cast<UINT>(closeAfter), nullptr);
            const std::string after = environment("ZXR_STANDIN_AFTER_FRAME");
            if (after == "shrink") {
                HWND root = topLevel(controller);
                // The size is for the whole window, frame included, and SWP_NOMOVE makes the two
                // zeros irrelevant. The client area is read back because the window may enforce a
                // larger minimum through WM_GETMINMAXINFO.
                SetWindowPos(root, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                RECT client{};
                GetClientRect(root, &client);
                record("shrunk client=%ld,%ld", client.right - client.left, client.bottom - client.top);
                // Posted rather than sent, so the close is handled after this timer message
                // returns and the controller is not torn down in the middle of the handler.
                PostMessageW(root, WM_CLOSE, 0, 0);
            } else if (after == "full-screen") {
                // The screen size is logged next to the window rectangles that follow, so that the
                // two can be compared.
                record("full_screen callback=%d screen=%d,%d", engine->fullScreenCallback ? 1 : 0,
                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
                if (engine->fullScreenCallback) {
                    // Both callbacks are called directly from here, so each recorded rectangle
                    // shows the state the host had reached when its callback returned.
                    engine->fullScreenCallback(true, engine->fullScreenUserData);
                    recordTopLevel("full-screen-on", controller);
                    engine->fullScreenCallback(false, engine->fullScreenUserData);
                    recordTopLevel("full-screen-off", controller);
                }
                PostMessageW(topLevel(controller), WM_CLOSE, 0, 0);
            }
            const int endAfter = std::atoi(environment("ZXR_STANDIN_APP_ENDS_AFTER_FRAME_MS").c_str());
            if (endAfter > 0)
                SetTimer(window, kAppEndsTimer, static_cast<UINT>(endAfter), nullptr);
        } else if (wparam == kCloseTimer) {
            record("close");
            PostMessageW(topLevel(controller), WM_CLOSE, 0, 0);
        } else if (wparam == kAppEndsTimer) {
            // Unlike the close timer, this posts no WM_CLOSE: it only calls the host's callback,
            // and closing is left to the host.
            ZxrEngine *engine = controller->engine;
            record("app_ends callback=%d", engine->closeCallback ? 1 : 0);
            if (engine->closeCallback)
                engine->closeCallback(engine->closeUserData);
        }
        return 0;
    case WM_SIZE:
        record("view-size %d %d", LOWORD(lparam), HIWORD(lparam));
        return 0;
    case WM_SETFOCUS:
        record("view-focus");
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it the system would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0x1e, 0x63, 0xb4));
        FillRect(dc, &paint.rcPaint, brush);
        // The brush is made anew for each paint, so it must be deleted here or every repaint would
        // leak a GDI object.
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Registers the class once per process, since a second registration under the same name would
// fail. A failed attempt leaves the flag false, so the next call tries again.
bool registerViewClass()
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = viewProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = L"ZXR_STANDIN_VIEW";
    registered = RegisterClassW(&windowClass) != 0;
    return registered;
}

// Frees the registrars before the engine, because the engine holds the only list of them. Pointers
// that plug-ins received become invalid here.
void destroyEngine(ZxrEngine *engine)
{
    for (ZxrPluginRegistrar *registrar : engine->registrars)
        delete registrar;
    delete engine;
    record("engine_destroy");
}

const char *apartmentName()
{
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    // The call fails when COM is not initialised on this thread, which is reported as "none". The
    // main thread's single-threaded apartment has its own type, so both kinds count as "sta".
    if (FAILED(CoGetApartmentType(&type, &qualifier)))
        return "none";
    return type == APTTYPE_STA || type == APTTYPE_MAINSTA ? "sta" : "other";
}

} // namespace

extern "C" {

ZxrEngine *zxr_engine_create(const ZxrEngineProjectSettings *settings)
{
    // Opens the mutex only if it already exists and never creates it, so the log shows whether it
    // was there when the engine was created. The handle is closed again so that it does not keep
    // the mutex object alive.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"OstrevanAppMutex");
    record("engine_create mutex=%d com=%s", mutex ? 1 : 0, apartmentName());
    if (mutex)
        CloseHandle(mutex);
    record("assets %s", settings->assets_path);
    record("icu %s", settings->icu_data_path);
    record("app_library %s", settings->app_library_path);
    record("entry_point %s", settings->entry_point ? settings->entry_point : "(default)");
    record("argc %d", settings->entry_point_argc);
    for (int i = 0; i < settings->entry_point_argc; ++i)
        record("arg %d %s", i, hex(settings->entry_point_argv[i]).c_str());
    // Checked after the logging, so a run that is told to fail still shows the settings it was
    // given.
    if (environment("ZXR_STANDIN_FAIL") == "engine")
        return nullptr;
    return new ZxrEngine;
}

// Refuses a null engine and one that has a controller, because destroying the controller destroys
// its engine too and a second delete would follow.
bool zxr_engine_destroy(ZxrEngine *engine)
{
    if (!engine || engine->controller)
        return false;
    destroyEngine(engine);
    return true;
}

// Every call makes a new registrar, even for a name used before, and the engine keeps ownership of
// it.
ZxrPluginRegistrar *zxr_engine_get_plugin_registrar(ZxrEngine *engine, const char *plugin_name)
{
    record("registrar %s", plugin_name);
    auto *registrar = new ZxrPluginRegistrar{plugin_name, engine};
    engine->registrars.push_back(registrar);
    return registrar;
}

// Only stores the callback, replacing an earlier one; it runs when the timer started by
// zxr_view_controller_force_redraw fires.
void zxr_engine_set_next_frame_callback(ZxrEngine *engine, ZxrFrameCallback callback, void *user_data)
{
    record("set_next_frame_callback");
    engine->frameCallback = callback;
    engine->frameUserData = user_data;
}

void zxr_engine_set_close_request_callback(ZxrEngine *engine, ZxrCloseRequestCallback callback, void *user_data)
{
    record("set_close_request_callback");
    engine->closeCallback = callback;
    engine->closeUserData = user_data;
}

void zxr_engine_set_full_screen_callback(ZxrEngine *engine, ZxrFullScreenCallback callback, void *user_data)
{
    record("set_full_screen_callback");
    engine->fullScreenCallback = callback;
    engine->fullScreenUserData = user_data;
}

void zxr_engine_reload_system_fonts(ZxrEngine *)
{
    record("reload_system_fonts");
}

void zxr_engine_process_messages(ZxrEngine *, int)
{
}

// Takes over the engine even when it fails: on the failure path for a non-null engine the engine
// is already destroyed, so the caller must not destroy it again after a null result.
ZxrViewController *zxr_view_controller_create(int width, int height, ZxrEngine *engine)
{
    record("view_controller_create %d %d", width, height);
    if (!engine)
        return nullptr;
    if (environment("ZXR_STANDIN_FAIL") == "view" || !registerViewClass()) {
        destroyEngine(engine);
        return nullptr;
    }
    auto *controller = new ZxrViewController;
    controller->engine = engine;
    // Created as a child of a hidden window of its own until the host adopts it.
    controller->parking = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
    // The view has WS_VISIBLE but stays unseen, because its parent, the parking window, is never
    // shown. It appears once it is moved into a visible host window.
    controller->view.window = CreateWindowExW(0, L"ZXR_STANDIN_VIEW", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                              controller->parking, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(controller->view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
    engine->controller = controller;
    return controller;
}

// Works whether or not the host's window still exists. If that window went first, it took the view
// with it, the ancestor lookup gives null and the log says 0; a view that was never adopted has
// the parking window as root and also logs 0.
void zxr_view_controller_destroy(ZxrViewController *controller)
{
    if (!controller)
        return;
    HWND root = topLevel(controller);
    record("view_controller_destroy top-level-alive=%d", root && root != controller->parking && IsWindow(root) ? 1 : 0);
    DestroyWindow(controller->view.window);
    DestroyWindow(controller->parking);
    // Must come before the controller is deleted, since the engine pointer is read from it here
    // and on the next line.
    controller->engine->controller = nullptr;
    destroyEngine(controller->engine);
    delete controller;
}

ZxrEngine *zxr_view_controller_get_engine(ZxrViewController *controller)
{
    return controller->engine;
}

// Points into the controller, so it must not be used after the controller is destroyed.
ZxrView *zxr_view_controller_get_view(ZxrViewController *controller)
{
    return &controller->view;
}

void zxr_view_controller_force_redraw(ZxrViewController *controller)
{
    recordTopLevel("force_redraw", controller);
    // The first frame arrives a little later, as a real engine's would.
    SetTimer(controller->view.window, kFrameTimer, 150, nullptr);
}

// Returning false tells the host that the message was not consumed, and the result pointer is left
// untouched.
bool zxr_view_controller_handle_top_level_message(ZxrViewController *, void *, uint32_t message, uintptr_t, intptr_t,
                                                 intptr_t *)
{
    if (message == WM_FONTCHANGE)
        record("top-level-message WM_FONTCHANGE");
    return false;
}

bool zxr_view_controller_set_host_window(ZxrViewController *controller, uintptr_t host_window)
{
    // As the engine's windowing does: a child window of the host's, at its client area's origin.
    HWND host = reinterpret_cast<HWND>(host_window);
    HWND view = controller->view.window;
    SetParent(view, host);
    // Moves the view to the client origin but keeps its size; the host is expected to size it,
    // which then shows up as a view-size line.
    SetWindowPos(view, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wchar_t className[64] = L"";
    GetClassNameW(host, className, 64);
    record("set_host_window child=%d parent-is-host-class=%d", (GetWindowLongPtrW(view, GWL_STYLE) & WS_CHILD) ? 1 : 0,
           GetParent(view) == host && std::wstring(className) == L"APP_RUNNER_WIN32_WINDOW" ? 1 : 0);
    return true;
}

void zxr_view_get_minimum_size(ZxrView *, int *width, int *height)
{
    // The pages' smallest layout, as the real engine's shell declares it.
    *width = 480;
    *height = 360;
}

uintptr_t zxr_view_get_native_window(ZxrView *view)
{
    return reinterpret_cast<uintptr_t>(view->window);
}

unsigned zxr_get_dpi_for_monitor(void *monitor)
{
    // The engine's own answer unless the test asks for another monitor.
    const int wanted = std::atoi(environment("ZXR_STANDIN_DPI").c_str());
    // With ZXR_STANDIN_DPI=144 the answer is 144 for every monitor; unset, zero, negative or
    // non-numeric text falls back to monitorDpi.
    const unsigned dpi = wanted > 0 ? static_cast<unsigned>(wanted) : monitorDpi(monitor);
    record("dpi_for_monitor %s %u", monitor ? "monitor" : "none", dpi);
    return dpi;
}

void zxr_resync_output_streams(void)
{
    record("resync_output_streams");
}

// Gives null until the controller exists, so plug-ins that need the view must register after
// zxr_view_controller_create.
ZxrView *zxr_plugin_registrar_get_view(ZxrPluginRegistrar *registrar)
{
    return registrar->engine->controller ? &registrar->engine->controller->view : nullptr;
}

// Defines a register function that only logs its own name and the registrar's. #entry turns the
// name into a string that joins its neighbours, giving a format such as "register
// zxr_url_launcher_plugin_register %s".
#define ZXR_STANDIN_PLUGIN(entry)                                                                                      \
    void entry(ZxrPluginRegistrar *registrar) { record("register " #entry " %s", registrar->name.c_str()); }
ZXR_STANDIN_PLUGIN(zxr_desktop_auto_update_plugin_register)
ZXR_STANDIN_PLUGIN(zxr_secure_storage_plugin_register)
ZXR_STANDIN_PLUGIN(zxr_video_native_libs_plugin_register)
ZXR_STANDIN_PLUGIN(zxr_video_output_plugin_register)
ZXR_STANDIN_PLUGIN(zxr_url_launcher_plugin_register)

} // extern "C"
