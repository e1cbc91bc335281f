#include "command_line_arguments.h"
#include "console.h"
#include "engine_project.h"
#include "engine_window.h"
#include "window_parameters.h"

#include <windows.h>

#include <objbase.h>

#include <memory>
#include <shellapi.h>

namespace {

std::vector<std::string> commandLineArguments()
{
    int count = 0;
    LPWSTR *split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split)
        return {};
    std::vector<std::u16string_view> commandLine;
    for (int i = 0; i < count; ++i)
        commandLine.emplace_back(reinterpret_cast<const char16_t *>(split[i]));
    std::vector<std::string> arguments = entryPointArguments(commandLine);
    LocalFree(split);
    return arguments;
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    // Held for the whole run; a second instance starts all the same.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"OstrevanAppMutex");

    // A console only when started under a debugger with none to attach to.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        createAndAttachConsole();

    // COM as a single-threaded apartment, for the system dialogs and shell calls of the engine.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project("data");
    project.setEntryPointArguments(commandLineArguments());

    auto window = std::make_unique<EngineWindow>(project);
    const Win32Window::Point origin{ZXR_WINDOW_ORIGIN_X, ZXR_WINDOW_ORIGIN_Y};
    const Win32Window::Size size{ZXR_WINDOW_WIDTH, ZXR_WINDOW_HEIGHT};
    if (!window->create(L"" ZXR_WINDOW_TITLE, origin, size)) {
        CloseHandle(mutex);
        return EXIT_FAILURE;
    }
    window->setQuitWhenClosed(true);

    MSG message;
    // GetMessageW answers -1 on failure: that ends the loop too, rather than spinning on it.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    CloseHandle(mutex);
    window.reset();
    return EXIT_SUCCESS;
}
