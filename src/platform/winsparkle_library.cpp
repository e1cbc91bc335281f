/*
 * Loads the update framework at run time and fills a table of its functions, so the program needs
 * no link to it. open loads the library and looks the functions up by their exported names; a
 * single missing name fails the whole load, with the reason in `error`. The returned object owns
 * the library handle and unloads it when destroyed, so the function pointers must not be used
 * after that. Separately, the public key is read from the running program's own resources.
 */
#include "winsparkle_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32)
// The folder of the running program, with a trailing separator; empty when unknown.
std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        // A result that fills the buffer means the path was cut off: at 260 characters the buffer
        // grows to 520 and the call runs again.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

void *loadLibrary(const std::string &path, std::string &error)
{
    // UTF-8 text never yields more UTF-16 units than it has bytes, so this size is enough.
    std::wstring wide(path.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), int(path.size()), wide.data(),
                                           int(wide.size()));
    // Invalid UTF-8 and an empty path both end here, as the conversion returns 0 for them.
    if (length <= 0) {
        error = "cannot load " + path + ": not a valid file name";
        return nullptr;
    }
    wide.resize(length);
    if (wide.find_first_of(L"\\/:") == std::wstring::npos) {
        // A bare name: the file beside the program, and nowhere else.
        const std::wstring folder = programFolder();
        if (folder.empty()) {
            error = "cannot load " + path + ": the program's folder is unknown";
            return nullptr;
        }
        // "WinSparkle" becomes "WinSparkle.dll" in the program's folder; a name that already has a
        // dot is kept as it is.
        if (wide.find(L'.') == std::wstring::npos)
            wide += L".dll";
        wide = folder + wide;
    }
    // Dependencies of the library are sought beside it and in System32, not in the working
    // directory or PATH. The first flag requires a full path, which the bare-name branch builds.
    HMODULE module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system without the LOAD_LIBRARY_SEARCH flags: the full path still fixes the file.
        module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (!module)
        error = "cannot load " + path + ": error " + std::to_string(GetLastError());
    return reinterpret_cast<void *>(module);
}
void *symbol(void *handle, const char *name)
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void unloadLibrary(void *handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}
#else
void *loadLibrary(const std::string &path, std::string &error)
{
    // RTLD_NOW makes an unresolved function fail the load here instead of at a later call.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
    }
    return handle;
}
void *symbol(void *handle, const char *name)
{
    return dlsym(handle, name);
}
void unloadLibrary(void *handle)
{
    dlclose(handle);
}
#endif

// The pointer type is deduced from the field, so each field must match the C signature; the cast
// checks nothing. Absent names are gathered, so one message can list them, as in
// "win_sparkle_init, win_sparkle_cleanup".
template<typename Function>
void resolve(void *handle, const char *name, Function &function, std::string &missing)
{
    function = reinterpret_cast<Function>(symbol(handle, name));
    if (!function)
        missing += (missing.empty() ? "" : ", ") + std::string(name);
}

} // namespace

std::unique_ptr<WinSparkleLibrary> WinSparkleLibrary::open(const std::string &path, std::string &error)
{
    void *handle = loadLibrary(path, error);
    if (!handle)
        return nullptr;
    std::unique_ptr<WinSparkleLibrary> library(new WinSparkleLibrary(handle));
    WinSparkleFunctions &f = library->m_functions;
    std::string missing;
    resolve(handle, "win_sparkle_init", f.init, missing);
    resolve(handle, "win_sparkle_cleanup", f.cleanup, missing);
    resolve(handle, "win_sparkle_set_appcast_url", f.setAppcastUrl, missing);
    resolve(handle, "win_sparkle_set_eddsa_public_key", f.setEddsaPublicKey, missing);
    resolve(handle, "win_sparkle_set_automatic_check_for_updates", f.setAutomaticCheckForUpdates, missing);
    resolve(handle, "win_sparkle_set_update_check_interval", f.setUpdateCheckInterval, missing);
    resolve(handle, "win_sparkle_check_update_with_ui", f.checkUpdateWithUi, missing);
    resolve(handle, "win_sparkle_check_update_without_ui", f.checkUpdateWithoutUi, missing);
    resolve(handle, "win_sparkle_set_error_callback", f.setErrorCallback, missing);
    resolve(handle, "win_sparkle_set_can_shutdown_callback", f.setCanShutdownCallback, missing);
    resolve(handle, "win_sparkle_set_shutdown_request_callback", f.setShutdownRequestCallback, missing);
    resolve(handle, "win_sparkle_set_did_find_update_callback", f.setDidFindUpdateCallback, missing);
    resolve(handle, "win_sparkle_set_did_not_find_update_callback", f.setDidNotFindUpdateCallback, missing);
    resolve(handle, "win_sparkle_set_update_cancelled_callback", f.setUpdateCancelledCallback, missing);
    resolve(handle, "win_sparkle_set_update_skipped_callback", f.setUpdateSkippedCallback, missing);
    resolve(handle, "win_sparkle_set_update_postponed_callback", f.setUpdatePostponedCallback, missing);
    resolve(handle, "win_sparkle_set_update_dismissed_callback", f.setUpdateDismissedCallback, missing);
    resolve(handle, "win_sparkle_set_user_run_installer_callback", f.setUserRunInstallerCallback, missing);
    resolve(handle, "win_sparkle_set_config_methods", f.setConfigMethods, missing);
    if (!missing.empty()) {
        error = path + " lacks " + missing;
        return nullptr; // unloads it
    }
    return library;
}

WinSparkleLibrary::~WinSparkleLibrary()
{
    unloadLibrary(m_handle);
}

// Returns an empty string when the resource is absent or only whitespace, and on systems other
// than Windows.
std::string executableEddsaPublicKey()
{
    std::string key;
#if defined(_WIN32)
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(program, L"EDDSAPUB", L"EDDSA");
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    const char *data = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
    // Resource data need not end in a zero byte, so its size bounds the copy.
    if (data)
        key.assign(data, SizeofResource(program, found));
#endif
    const auto first = key.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For " abc" and a newline, first is 1 and the last kept character is at 3, so 3 - 1 + 1 = 3
    // characters remain.
    return key.substr(first, key.find_last_not_of(" \t\r\n") - first + 1);
}
