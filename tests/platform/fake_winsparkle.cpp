// A stand-in for the WinSparkle library, loaded by the adapter's tests the way the real one is
// (built for Linux for the adapter's test, and as WinSparkle.dll for the loader's check under Wine):
// it records its calls and lets the test fire its callbacks from a thread of its own, as
// WinSparkle does.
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

std::mutex g_lock;
std::string g_calls;
Callback g_error, g_found, g_notFound, g_cancelled, g_skipped, g_postponed, g_dismissed, g_shutdown;
CanShutdownCallback g_canShutdown;
RunInstallerCallback g_runInstaller;

void record(const std::string &call)
{
    std::lock_guard lock(g_lock);
    g_calls += call + "\n";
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
FAKE_EXPORT void win_sparkle_set_automatic_check_for_updates(int state) { record("set_automatic_check_for_updates " + std::to_string(state)); }
FAKE_EXPORT void win_sparkle_set_update_check_interval(int seconds) { record("set_update_check_interval " + std::to_string(seconds)); }
FAKE_EXPORT void win_sparkle_check_update_with_ui() { record("check_update_with_ui"); }
FAKE_EXPORT void win_sparkle_check_update_without_ui() { record("check_update_without_ui"); }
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
        else if (name == "skipped") call(g_skipped);
        else if (name == "postponed") call(g_postponed);
        else if (name == "dismissed") call(g_dismissed);
        else if (name == "shutdown") call(g_shutdown);
        else if (name == "can-shutdown") answer = g_canShutdown ? g_canShutdown() : -1;
        else if (name == "run-installer") answer = g_runInstaller ? g_runInstaller(L"C:\\Temp\\setup.exe") : -1;
    });
    worker.join();
    return answer;
}
