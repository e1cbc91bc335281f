#pragma once

#include <cstddef>
#include <memory>
#include <string>

// The functions of WinSparkle's documented C interface that the auto-update adapter uses (all
// __cdecl, the only convention on 64-bit Windows). No header of WinSparkle is needed: the
// library is looked up at run time and every function is resolved by name.
struct WinSparkleFunctions
{
    using Callback = void (*)();
    using CanShutdownCallback = int (*)();
    using RunInstallerCallback = int (*)(const wchar_t *);
    // win_sparkle_config_methods_t: where WinSparkle reads, writes and deletes its settings
    // (otherwise the registry), called from its threads.
    struct ConfigMethods
    {
        int (*read)(const char *name, wchar_t *buffer, std::size_t length, void *userData);
        void (*write)(const char *name, const wchar_t *value, void *userData);
        void (*remove)(const char *name, void *userData);
        void *userData;
    };

    void (*init)() = nullptr;
    void (*cleanup)() = nullptr;
    void (*setAppcastUrl)(const char *) = nullptr;
    int (*setEddsaPublicKey)(const char *) = nullptr;
    void (*setAutomaticCheckForUpdates)(int) = nullptr;
    void (*setUpdateCheckInterval)(int) = nullptr;
    void (*checkUpdateWithUi)() = nullptr;
    void (*checkUpdateWithoutUi)() = nullptr;
    void (*setErrorCallback)(Callback) = nullptr;
    void (*setCanShutdownCallback)(CanShutdownCallback) = nullptr;
    void (*setShutdownRequestCallback)(Callback) = nullptr;
    void (*setDidFindUpdateCallback)(Callback) = nullptr;
    void (*setDidNotFindUpdateCallback)(Callback) = nullptr;
    void (*setUpdateCancelledCallback)(Callback) = nullptr;
    void (*setUpdateSkippedCallback)(Callback) = nullptr;
    void (*setUpdatePostponedCallback)(Callback) = nullptr;
    void (*setUpdateDismissedCallback)(Callback) = nullptr;
    void (*setUserRunInstallerCallback)(RunInstallerCallback) = nullptr;
    void (*setConfigMethods)(ConfigMethods *) = nullptr;
};

// The loaded WinSparkle library; unloaded when this goes. Plain C++ and the system's loader only,
// so the Windows host's cross build compiles and checks it too.
class WinSparkleLibrary
{
public:
    // `path`: UTF-8 file name or path. On Windows a bare name is looked for in the program's own
    // folder only (with ".dll" added when it has no extension), never in the current folder or
    // along PATH, where anyone could put a library of that name; its own imports come from that
    // folder and the system folder.
    // Null, with the reason in `error`, when the library cannot be loaded or lacks any function
    // used here (an older WinSparkle without EdDSA or without these events is not used at all).
    static std::unique_ptr<WinSparkleLibrary> open(const std::string &path, std::string &error);
    ~WinSparkleLibrary();

    WinSparkleLibrary(const WinSparkleLibrary &) = delete;
    WinSparkleLibrary &operator=(const WinSparkleLibrary &) = delete;

    const WinSparkleFunctions &functions() const { return m_functions; }

private:
    explicit WinSparkleLibrary(void *handle) : m_handle(handle) {}

    void *m_handle;
    WinSparkleFunctions m_functions;
};

// The running program's EdDSA public key (its "EDDSA"/"EDDSAPUB" resource) without surrounding
// blanks; empty where there is none (and on every other platform).
std::string executableEddsaPublicKey();
