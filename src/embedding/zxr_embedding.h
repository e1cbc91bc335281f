/* The embedding interface of the ZXR Study engine: the C functions through which a host program
 * starts the application library, obtains its view as a native window and drives it. The engine
 * is Qt Quick; nothing here exposes Qt, so a host needs only a C compiler and this header.
 *
 * Texts are UTF-8. Relative paths resolve against the folder of the running executable.
 * Every function is called on the thread that created the engine (the host's UI thread). */
#ifndef ZXR_EMBEDDING_H
#define ZXR_EMBEDDING_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(ZXR_EMBEDDING_BUILD)
#define ZXR_EMBEDDING_API __declspec(dllexport)
#else
#define ZXR_EMBEDDING_API __declspec(dllimport)
#endif
#else
#define ZXR_EMBEDDING_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZxrEngine ZxrEngine;
typedef struct ZxrViewController ZxrViewController;
typedef struct ZxrView ZxrView;
typedef struct ZxrPluginRegistrar ZxrPluginRegistrar;

/* Where the engine finds what it runs. */
typedef struct {
    size_t struct_size;             /* sizeof(ZxrEngineProjectSettings), for later growth */
    const char *assets_path;        /* the engine's assets (QML import and plug-in folders) */
    const char *icu_data_path;      /* ICU data; optional, the engine may use the system's */
    const char *app_library_path;   /* the application library to run */
    const char *entry_point;        /* NULL: the application's default entry point */
    int entry_point_argc;           /* arguments handed to the application, in order */
    const char *const *entry_point_argv;
} ZxrEngineProjectSettings;

/* Creates an engine; NULL on failure. The settings are copied. */
ZXR_EMBEDDING_API ZxrEngine *zxr_engine_create(const ZxrEngineProjectSettings *settings);

/* Destroys an engine that no view controller owns. Returns false if a controller owns it. */
ZXR_EMBEDDING_API bool zxr_engine_destroy(ZxrEngine *engine);

/* The registrar a plug-in registers itself with; owned by the engine, NULL on failure. */
ZXR_EMBEDDING_API ZxrPluginRegistrar *zxr_engine_get_plugin_registrar(ZxrEngine *engine, const char *plugin_name);

/* Called once, on the UI thread, right after the next frame reached the screen. */
typedef void (*ZxrFrameCallback)(void *user_data);
ZXR_EMBEDDING_API void zxr_engine_set_next_frame_callback(ZxrEngine *engine, ZxrFrameCallback callback, void *user_data);

/* Called on the UI thread when the application asks to end: the student left it, or an update is
 * about to be installed. The host closes its window the normal way and leaves its message loop;
 * the application cannot end a loop it does not run. Kept until replaced; NULL removes it (the
 * application's request then fails and it keeps running). */
typedef void (*ZxrCloseRequestCallback)(void *user_data);
ZXR_EMBEDDING_API void zxr_engine_set_close_request_callback(ZxrEngine *engine, ZxrCloseRequestCallback callback,
                                                             void *user_data);

/* Called on the UI thread when the application enters (true) or leaves (false) full screen: the
 * view is a child window and cannot cover the screen by itself, so the host shows its window over
 * the whole monitor, or puts it back as it was. */
typedef void (*ZxrFullScreenCallback)(bool full_screen, void *user_data);
ZXR_EMBEDDING_API void zxr_engine_set_full_screen_callback(ZxrEngine *engine, ZxrFullScreenCallback callback,
                                                           void *user_data);

/* Re-reads the system's fonts (the host received a font change). */
ZXR_EMBEDDING_API void zxr_engine_reload_system_fonts(ZxrEngine *engine);

/* Runs the engine's pending work for max_wait_ms milliseconds, for hosts whose own loop does not
 * drive it (on Windows the host's message loop does). */
ZXR_EMBEDDING_API void zxr_engine_process_messages(ZxrEngine *engine, int max_wait_ms);

/* Starts the application of the engine in a view of the given physical size; the controller
 * takes ownership of the engine. NULL on failure (the engine is then destroyed). */
ZXR_EMBEDDING_API ZxrViewController *zxr_view_controller_create(int width, int height, ZxrEngine *engine);

/* Destroys the controller, its view and its engine. */
ZXR_EMBEDDING_API void zxr_view_controller_destroy(ZxrViewController *controller);

ZXR_EMBEDDING_API ZxrEngine *zxr_view_controller_get_engine(ZxrViewController *controller);
ZXR_EMBEDDING_API ZxrView *zxr_view_controller_get_view(ZxrViewController *controller);

/* Asks for a frame now (a first frame after creation, or after the host showed the window). */
ZXR_EMBEDDING_API void zxr_view_controller_force_redraw(ZxrViewController *controller);

/* Offers a message of the host's top-level window. Returns true when the engine handled it and
 * wrote the message's result to *result; false to let the host handle it. */
ZXR_EMBEDDING_API bool zxr_view_controller_handle_top_level_message(ZxrViewController *controller, void *window,
                                                                   uint32_t message, uintptr_t wparam,
                                                                   intptr_t lparam, intptr_t *result);

/* Makes the view a child window of the host's window (an HWND on Windows, an X11 window id under
 * xcb), placed at its client area's origin: the engine's own windowing then knows the view as a
 * child (its style, position, focus and input). False when the engine cannot use the window. */
ZXR_EMBEDDING_API bool zxr_view_controller_set_host_window(ZxrViewController *controller, uintptr_t host_window);

/* The smallest size the application's pages are laid out for, in logical pixels; the host keeps
 * its window's client area at least that large (scaled for the DPI). */
ZXR_EMBEDDING_API void zxr_view_get_minimum_size(ZxrView *view, int *width, int *height);

/* The view's native window (an HWND on Windows, an X11 window id under xcb). */
ZXR_EMBEDDING_API uintptr_t zxr_view_get_native_window(ZxrView *view);

/* The dots per inch of a monitor (an HMONITOR on Windows); 96 when unknown. */
ZXR_EMBEDDING_API unsigned zxr_get_dpi_for_monitor(void *monitor);

/* Makes the engine's output follow the process's standard streams after the host reopened them. */
ZXR_EMBEDDING_API void zxr_resync_output_streams(void);

/* The view of a plug-in's engine; NULL before a view controller exists. */
ZXR_EMBEDDING_API ZxrView *zxr_plugin_registrar_get_view(ZxrPluginRegistrar *registrar);

/* The registration entry points of the native plug-ins. In this system they ship inside the
 * application library, so the host links them from there. */
ZXR_EMBEDDING_API void zxr_desktop_auto_update_plugin_register(ZxrPluginRegistrar *registrar);
ZXR_EMBEDDING_API void zxr_secure_storage_plugin_register(ZxrPluginRegistrar *registrar);
ZXR_EMBEDDING_API void zxr_video_native_libs_plugin_register(ZxrPluginRegistrar *registrar);
ZXR_EMBEDDING_API void zxr_video_output_plugin_register(ZxrPluginRegistrar *registrar);
ZXR_EMBEDDING_API void zxr_url_launcher_plugin_register(ZxrPluginRegistrar *registrar);

#ifdef __cplusplus
}
#endif

#endif
