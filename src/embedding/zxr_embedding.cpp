// The C functions of the embedding interface, over ZxrEngine.
#include "zxr_embedding.h"

#include "embedded_engine.h"
#include "monitor_dpi.h"

#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <iostream>

extern "C" {

ZxrEngine *zxr_engine_create(const ZxrEngineProjectSettings *settings)
{
    return settings ? ZxrEngine::create(*settings) : nullptr;
}

bool zxr_engine_destroy(ZxrEngine *engine)
{
    // A controller owns its engine. Deleting the engine here would leave the controller's engine
    // pointer dangling, so such an engine goes through zxr_view_controller_destroy instead.
    if (!engine || engine->controller)
        return false;
    delete engine;
    return true;
}

ZxrPluginRegistrar *zxr_engine_get_plugin_registrar(ZxrEngine *engine, const char *plugin_name)
{
    return engine ? engine->registrar(plugin_name) : nullptr;
}

void zxr_engine_set_next_frame_callback(ZxrEngine *engine, ZxrFrameCallback callback, void *user_data)
{
    if (engine)
        engine->setNextFrameCallback(callback, user_data);
}

void zxr_engine_set_close_request_callback(ZxrEngine *engine, ZxrCloseRequestCallback callback, void *user_data)
{
    if (engine)
        engine->setCloseRequestCallback(callback, user_data);
}

void zxr_engine_set_full_screen_callback(ZxrEngine *engine, ZxrFullScreenCallback callback, void *user_data)
{
    if (engine)
        engine->setFullScreenCallback(callback, user_data);
}

void zxr_engine_reload_system_fonts(ZxrEngine *engine)
{
    if (engine)
        engine->reloadSystemFonts();
}

void zxr_engine_process_messages(ZxrEngine *engine, int max_wait_ms)
{
    if (!engine)
        return;
    QEventLoop loop;
    // A negative wait becomes 0, which still runs one round of the event loop before the timer
    // ends it. With 50, the loop runs until the timer fires, even when there is nothing left to do
    // earlier.
    QTimer::singleShot(std::max(0, max_wait_ms), &loop, &QEventLoop::quit);
    loop.exec();
}

ZxrViewController *zxr_view_controller_create(int width, int height, ZxrEngine *engine)
{
    // Ownership has not passed yet: an engine that already has a controller is left untouched with
    // it.
    if (!engine || engine->controller)
        return nullptr;
    // From here a failure consumes the engine, so the host must not destroy it again. The size is
    // tested first: 0 by 600 deletes the engine without running the start-up.
    if (width <= 0 || height <= 0 || !engine->startView(width, height)) {
        delete engine;
        return nullptr;
    }
    auto *controller = new ZxrViewController{engine};
    engine->controller = controller;
    return controller;
}

void zxr_view_controller_destroy(ZxrViewController *controller)
{
    if (!controller)
        return;
    // The engine is deleted before the controller because its pointer is read from there. Clearing
    // the back pointer first means the engine holds no controller while it is torn down.
    controller->engine->controller = nullptr;
    delete controller->engine;
    delete controller;
}

ZxrEngine *zxr_view_controller_get_engine(ZxrViewController *controller)
{
    return controller ? controller->engine : nullptr;
}

ZxrView *zxr_view_controller_get_view(ZxrViewController *controller)
{
    // The window is a QPointer and turns null if the QQuickWindow is deleted. The result points
    // into the engine, so it must not be used after the controller is destroyed.
    return controller && controller->engine->view.window ? &controller->engine->view : nullptr;
}

void zxr_view_controller_force_redraw(ZxrViewController *controller)
{
    if (controller)
        controller->engine->forceRedraw();
}

bool zxr_view_controller_handle_top_level_message(ZxrViewController *, void *, uint32_t, uintptr_t, intptr_t, intptr_t *)
{
    // The view's own window receives its input and size changes from the system directly; the
    // top-level window's messages need nothing from the engine.
    return false;
}

bool zxr_view_controller_set_host_window(ZxrViewController *controller, uintptr_t host_window)
{
    return controller && controller->engine->adoptHostWindow(host_window);
}

void zxr_view_get_minimum_size(ZxrView *view, int *width, int *height)
{
    // Without a view the default QSize writes -1 to both outputs, which a host can tell from a
    // real minimum. Either output may be null.
    const QSize minimum = view && view->window ? view->window->minimumSize() : QSize();
    if (width)
        *width = minimum.width();
    if (height)
        *height = minimum.height();
}

uintptr_t zxr_view_get_native_window(ZxrView *view)
{
    return view && view->window ? static_cast<uintptr_t>(view->window->winId()) : 0;
}

unsigned zxr_get_dpi_for_monitor(void *monitor)
{
    return monitorDpi(monitor);
}

void zxr_resync_output_streams(void)
{
    std::ios::sync_with_stdio(true);
    std::fflush(stdout);
    std::fflush(stderr);
}

ZxrView *zxr_plugin_registrar_get_view(ZxrPluginRegistrar *registrar)
{
    // The window is set only near the end of startView, so plug-ins registered before the view
    // starts get null here until then.
    return registrar && registrar->engine->view.window ? &registrar->engine->view : nullptr;
}

} // extern "C"
