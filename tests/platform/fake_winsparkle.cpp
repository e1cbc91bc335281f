// A stand-in for the WinSparkle library, loaded by the adapter's tests the way the real one is
// (built for Linux for the adapter's test, and as WinSparkle.dll for the loader's check under Wine):
// it records its calls and lets the test fire its callbacks from a thread of its own, as
// WinSparkle does. Like WinSparkle it keeps a version the student skipped in its settings (its
// own store standing for the registry, or the configuration callbacks it was given) and its
// background check honours it; the interactive check does not.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#if defined(_WIN32)
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

using Callback = void (*)();
using CanShutdownCallback = int (*)();
using RunInstallerCallback = int (*)(const wchar_t *);
struct ConfigMethods
{
    int (*read)(const char *name, wchar_t *buffer, std::size_t length, void *userData);
    void (*write)(const char *name, const wchar_t *value, void *userData);
    void (*remove)(const char *name, void *userData);
    void *userData;
};

std::mutex g_lock;
std::string g_calls;
Callback g_error, g_found, g_notFound, g_cancelled, g_skipped, g_postponed, g_dismissed, g_shutdown;
CanShutdownCallback g_canShutdown;
RunInstallerCallback g_runInstaller;
ConfigMethods g_config{};
bool g_customConfig = false;
std::map<std::string, std::wstring> g_registry; // the settings without configuration callbacks
std::wstring g_offered;                        // the version the feed offers; empty: none

void record(const std::string &call)
{
    std::lock_guard lock(g_lock);
    g_calls += call + "\n";
}

std::wstring readSetting(const std::string &name)
{
    if (!g_customConfig) {
        auto found = g_registry.find(name);
        return found == g_registry.end() ? std::wstring() : found->second;
    }
    wchar_t buffer[256] = L"";
    return g_config.read(name.c_str(), buffer, 256, g_config.userData) ? std::wstring(buffer) : std::wstring();
}

void writeSetting(const std::string &name, const std::wstring &value)
{
    if (g_customConfig)
        g_config.write(name.c_str(), value.c_str(), g_config.userData);
    else
        g_registry[name] = value;
}

// Runs a callback on a thread of its own and waits for it, as the framework's threads would.
void callFromOtherThread(Callback callback)
{
    if (callback)
        std::thread(callback).join();
}

// What a check finds: the offered version, unless a background check finds it skipped.
void check(bool honourSkip)
{
    if (g_offered.empty())
        return;
    const bool skipped = honourSkip && readSetting("SkipThisVersion") == g_offered;
    callFromOtherThread(skipped ? g_notFound : g_found);
}

} // namespace

FAKE_EXPORT void win_sparkle_init() { record("init"); }
FAKE_EXPORT void win_sparkle_cleanup() { record("cleanup"); }
FAKE_EXPORT void win_sparkle_set_appcast_url(const char *url) { record(std::string("set_appcast_url ") + url); }
FAKE_EXPORT int win_sparkle_set_eddsa_public_key(const char *key)
{
    record(std::string("set_eddsa_public_key ") + key);
    // Like WinSparkle: only a 32-byte key in base64 is taken.
    const std::string text(key);
    return text.size() == 44 && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") == std::string::npos;
}
FAKE_EXPORT void win_sparkle_set_automatic_check_for_updates(int state)
{
    record("set_automatic_check_for_updates " + std::to_string(state));
    writeSetting("CheckForUpdates", state ? L"1" : L"0");
}
FAKE_EXPORT void win_sparkle_set_update_check_interval(int seconds)
{
    record("set_update_check_interval " + std::to_string(seconds));
    writeSetting("UpdateInterval", std::to_wstring(seconds));
}
FAKE_EXPORT void win_sparkle_check_update_with_ui()
{
    record("check_update_with_ui");
    check(false);
}
FAKE_EXPORT void win_sparkle_check_update_without_ui()
{
    record("check_update_without_ui");
    check(true);
}
FAKE_EXPORT void win_sparkle_set_config_methods(ConfigMethods *methods)
{
    g_customConfig = methods != nullptr;
    g_config = methods ? *methods : ConfigMethods{};
}
FAKE_EXPORT void win_sparkle_set_error_callback(Callback c) { g_error = c; }
FAKE_EXPORT void win_sparkle_set_can_shutdown_callback(CanShutdownCallback c) { g_canShutdown = c; }
FAKE_EXPORT void win_sparkle_set_shutdown_request_callback(Callback c) { g_shutdown = c; }
FAKE_EXPORT void win_sparkle_set_did_find_update_callback(Callback c) { g_found = c; }
FAKE_EXPORT void win_sparkle_set_did_not_find_update_callback(Callback c) { g_notFound = c; }
FAKE_EXPORT void win_sparkle_set_update_cancelled_callback(Callback c) { g_cancelled = c; }
FAKE_EXPORT void win_sparkle_set_update_skipped_callback(Callback c) { g_skipped = c; }
FAKE_EXPORT void win_sparkle_set_update_postponed_callback(Callback c) { g_postponed = c; }
FAKE_EXPORT void win_sparkle_set_update_dismissed_callback(Callback c) { g_dismissed = c; }
FAKE_EXPORT void win_sparkle_set_user_run_installer_callback(RunInstallerCallback c) { g_runInstaller = c; }

// Test controls.
FAKE_EXPORT const char *fake_winsparkle_calls()
{
    static std::string copy;
    std::lock_guard lock(g_lock);
    copy = g_calls;
    return copy.c_str();
}

FAKE_EXPORT void fake_winsparkle_reset()
{
    std::lock_guard lock(g_lock);
    g_calls.clear();
    g_customConfig = false;
    g_config = {};
    g_registry.clear();
    g_offered.clear();
}

// The version the feed offers from now on (UTF-8 digits and dots); empty for none.
FAKE_EXPORT void fake_winsparkle_offer(const char *version)
{
    const std::string text(version ? version : "");
    g_offered.assign(text.begin(), text.end());
}

// Fires one callback ("error", "found", ...) from another thread and waits for it to return;
// returns the callback's answer where it has one, -1 when it is not set.
FAKE_EXPORT int fake_winsparkle_fire(const char *which)
{
    const std::string name(which);
    int answer = 0;
    std::thread worker([&] {
        auto call = [&](Callback c) { c ? c() : void(answer = -1); };
        if (name == "error") call(g_error);
        else if (name == "found") call(g_found);
        else if (name == "not-found") call(g_notFound);
        else if (name == "cancelled") call(g_cancelled);
        else if (name == "skipped") {
            // "Skip this version": kept in the settings before the application hears of it.
            writeSetting("SkipThisVersion", g_offered);
            call(g_skipped);
        }
        else if (name == "postponed") call(g_postponed);
        else if (name == "dismissed") call(g_dismissed);
        else if (name == "shutdown") call(g_shutdown);
        else if (name == "can-shutdown") answer = g_canShutdown ? g_canShutdown() : -1;
        else if (name == "run-installer") answer = g_runInstaller ? g_runInstaller(L"C:\\Temp\\setup.exe") : -1;
    });
    worker.join();
    return answer;
}
