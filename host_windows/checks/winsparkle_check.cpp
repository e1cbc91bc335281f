// Runs the auto-update adapter's WinSparkle loader as built for Windows against the stand-in
// WinSparkle.dll beside it, and prints one line per check: "ok ..." or "FAIL ...".
// Exit code: the number of failed checks.
#include "check_lines.h"
#include "winsparkle_library.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace {

std::atomic<int> g_found{0};
std::atomic<DWORD> g_callbackThread{0};

} // namespace

// With --alone: run from a copy of this program in a folder without WinSparkle.dll, while the
// current folder and PATH hold one; the loader must not take that one.
int checkAlone()
{
    std::string error;
    auto library = WinSparkleLibrary::open("WinSparkle", error);
    check(!library && error.find("cannot load WinSparkle: error ") == 0,
          "a WinSparkle.dll in the current folder or along PATH is not loaded", error);
    return g_failures;
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::string(argv[1]) == "--alone")
        return checkAlone();

    std::string error;
    auto library = WinSparkleLibrary::open("WinSparkle", error);
    check(library != nullptr, "the stand-in WinSparkle.dll loads by name with every function", error);
    if (!library)
        return g_failures;

    HMODULE fake = GetModuleHandleW(L"WinSparkle.dll");
    auto calls = reinterpret_cast<const char *(*)()>(reinterpret_cast<void *>(GetProcAddress(fake, "fake_winsparkle_calls")));
    auto fire = reinterpret_cast<int (*)(const char *)>(reinterpret_cast<void *>(GetProcAddress(fake, "fake_winsparkle_fire")));
    check(calls && fire, "the stand-in's test controls");
    if (!calls || !fire)
        return g_failures;

    // Each entry of the table reaches the function of its name.
    const WinSparkleFunctions &f = library->functions();
    f.setAppcastUrl("https://api.example/ostrevan/api/desktop/updates/windows");
    f.setAutomaticCheckForUpdates(1);
    f.setUpdateCheckInterval(86400);
    const int keyTaken = f.setEddsaPublicKey("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    f.init();
    f.checkUpdateWithoutUi();
    f.checkUpdateWithUi();
    f.cleanup();
    const std::string expected = "set_appcast_url https://api.example/ostrevan/api/desktop/updates/windows\n"
                                 "set_automatic_check_for_updates 1\n"
                                 "set_update_check_interval 86400\n"
                                 "set_eddsa_public_key 11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=\n"
                                 "init\ncheck_update_without_ui\ncheck_update_with_ui\ncleanup\n";
    check(calls() == expected && keyTaken == 1, "calls reach the functions of their names, in order", calls());

    // Callbacks come from a thread of the framework's own.
    f.setDidFindUpdateCallback([] {
        g_found += 1;
        g_callbackThread = GetCurrentThreadId();
    });
    f.setCanShutdownCallback([] { return 1; });
    fire("found");
    check(g_found == 1 && g_callbackThread != 0 && g_callbackThread != GetCurrentThreadId(),
          "a callback set through the table runs on the framework's thread");
    check(fire("can-shutdown") == 1, "a callback's answer reaches the framework");

    // A library without these functions, and no library, are refused with the reason.
    char system[MAX_PATH] = "";
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string kernel = std::string(system) + "\\kernel32.dll";
    auto other = WinSparkleLibrary::open(kernel, error);
    check(!other && error.find(kernel + " lacks win_sparkle_init, win_sparkle_cleanup") == 0,
          "a library lacking the functions is refused", error);
    auto none = WinSparkleLibrary::open("NoSuchWinSparkle", error);
    check(!none && error.find("cannot load NoSuchWinSparkle: error ") == 0, "a missing library is refused", error);

    // The key the build put into this program's resources, without its line end.
    const std::string key = executableEddsaPublicKey();
    check(key.size() == 44 && key.find_first_of("\r\n") == std::string::npos,
          "the program's update key resource reads as 44 characters", key);
    return g_failures;
}
