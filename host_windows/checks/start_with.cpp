// start_with <program> <argument>...: runs the program with these arguments quoted on its
// command line, an argument "@LONE_SURROGATE@" replaced by a lone UTF-16 surrogate (U+D800),
// waits for it and returns its exit code.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 100;
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 2; i < argc; ++i) {
        std::wstring argument = argv[i];
        if (argument == L"@LONE_SURROGATE@")
            argument = std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x";
        commandLine += L" \"" + argument + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 101;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 102;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
