// Registration entry points of the native plug-ins. Their services are built into this library
// (QtKeychain for the secure store, libmpv and the video item, the system URL launcher), so
// registering records that the host provided the plug-in; the desktop auto-update plug-in also
// binds the platform's updater.
#include "zxr_embedding.h"

#include "embedded_engine.h"

namespace {

void noteRegistered(ZxrPluginRegistrar *registrar)
{
    if (registrar)
        registrar->engine->notePluginRegistered(registrar->pluginName);
}

} // namespace

extern "C" {

void zxr_desktop_auto_update_plugin_register(ZxrPluginRegistrar *registrar)
{
    noteRegistered(registrar);
}

void zxr_secure_storage_plugin_register(ZxrPluginRegistrar *registrar)
{
    noteRegistered(registrar);
}

void zxr_video_native_libs_plugin_register(ZxrPluginRegistrar *registrar)
{
    noteRegistered(registrar);
}

void zxr_video_output_plugin_register(ZxrPluginRegistrar *registrar)
{
    noteRegistered(registrar);
}

void zxr_url_launcher_plugin_register(ZxrPluginRegistrar *registrar)
{
    noteRegistered(registrar);
}

} // extern "C"
