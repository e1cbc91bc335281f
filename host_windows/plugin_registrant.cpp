/*
 * Gives each plug-in's register function its own registrar, which the engine hands out under that
 * plug-in's name; the calls run one after another, so the line order is the registration order.
 */
#include "plugin_registrant.h"

void registerPlugins(ZxrEngine *engine)
{
    zxr_desktop_auto_update_plugin_register(zxr_engine_get_plugin_registrar(engine, "DesktopAutoUpdatePlugin"));
    zxr_secure_storage_plugin_register(zxr_engine_get_plugin_registrar(engine, "SecureStoragePlugin"));
    zxr_video_native_libs_plugin_register(zxr_engine_get_plugin_registrar(engine, "VideoNativeLibsPlugin"));
    zxr_video_output_plugin_register(zxr_engine_get_plugin_registrar(engine, "VideoOutputPlugin"));
    zxr_url_launcher_plugin_register(zxr_engine_get_plugin_registrar(engine, "UrlLauncherPlugin"));
}
