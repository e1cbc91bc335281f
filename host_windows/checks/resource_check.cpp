// Reads the resources of a built zxrstudy.exe as Windows does, and prints one line per check:
// "ok ..." or "FAIL ...". Exit code: the number of failed checks.
#include "check_lines.h"
#include "version_info.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Inspects the program twice: first mapped as data, to find its icon, manifest and update key,
// then by path through the version functions, to compare its numbers and texts with the values
// this checker was compiled with. Results go through check, whose count of failures is returned at
// the end; lines starting with "info" are printed without counting. narrow converts wide text to
// UTF-8 for printing and comparing, and resourceBytes returns copies, so nothing read from the
// module is needed after FreeLibrary.
std::string narrow(const wchar_t *text)
{
    char buffer[512] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// A resource that is not there and one that is empty both give the empty string, which the
// callers' checks then fail on.
std::string resourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    const char *data = static_cast<const char *>(LockResource(loaded));
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

// A 32-byte key is 256 bits: 42 characters carry 252 of them, the 43rd the last 4, and one "="
// pads the text to 44.
bool isBase64Key(const std::string &key)
{
    if (key.size() != 44 || key[43] != '=')
        return false;
    for (size_t i = 0; i < 43; ++i)
        if (!std::isalnum(static_cast<unsigned char>(key[i])) && key[i] != '+' && key[i] != '/')
            return false;
    // The 43rd character has two spare low bits that must be zero, so its value is a multiple of
    // 4: A is 0, E is 4, up to 8, which is 60. The loop has already refused a null character,
    // which strchr would match.
    return std::strchr("AEIMQUYcgkosw048", key[42]) != nullptr;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::printf("usage: resource_check <program.exe>\n");
        return 100;
    }
    // As a data file the program is mapped without running its code or loading its imports.
    HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "program loads as a resource file");
    if (!module)
        return g_failures;

    check(FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) != nullptr,
          "icon group 101");

    const std::string manifest = resourceBytes(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    check(manifest.find("level=\"asInvoker\"") != std::string::npos, "manifest runs as the invoking user");
    check(manifest.find(">PerMonitorV2<") != std::string::npos, "manifest per-monitor DPI awareness v2");
    check(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos, "manifest Windows 10 and later");

    const std::string key = resourceBytes(module, L"EDDSAPUB", L"EDDSA");
    // The size test comes first because compare throws when the text is shorter than 44.
    check(key.size() == 46 && key.compare(44, 2, "\r\n") == 0, "EDDSA/EDDSAPUB is 44 characters and CR LF",
          std::to_string(key.size()) + " bytes");
    // Printed for information: a build without a key does not fail here.
    std::printf("info update key: %s\n", isBase64Key(key.substr(0, 44)) ? "an Ed25519 key in base64"
                                                                         : "the placeholder (no key in this build)");
    FreeLibrary(module);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &handle);
    std::string block(size, '\0');
    check(size > 0 && GetFileVersionInfoW(argv[1], 0, size, block.data()), "version information");
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The build's version (cmake/zxr_version.cmake), which the app's footer shows too.
    const unsigned numbers[] = {ZXR_VERSION_NUMBERS};
    const std::string numbersText = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "."
                                  + std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
    std::printf("info version: %s (%s)\n", numbersText.c_str(), ZXR_VERSION_TEXT);
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed) {
        check(fixed->dwFileVersionMS == DWORD(MAKELONG(numbers[1], numbers[0]))
                  && fixed->dwFileVersionLS == DWORD(MAKELONG(numbers[3], numbers[2])),
              ("file version " + numbersText).c_str());
        check(fixed->dwProductVersionMS == DWORD(MAKELONG(numbers[1], numbers[0]))
                  && fixed->dwProductVersionLS == DWORD(MAKELONG(numbers[3], numbers[2])),
              ("product version " + numbersText).c_str());
    } else {
        check(false, "fixed version numbers");
    }
    const struct
    {
        const wchar_t *name;
        // Null accepts any text that is not empty.
        const char *expected;
    } texts[] = {
        {L"FileVersion", ZXR_VERSION_TEXT}, {L"ProductVersion", ZXR_VERSION_TEXT}, {L"ProductName", "ZXR Study"},
        {L"FileDescription", "ZXR Study"}, {L"InternalName", "zxrstudy"},   {L"OriginalFilename", "zxrstudy.exe"},
        {L"CompanyName", nullptr},
    };
    for (const auto &text : texts) {
        // Only this language and code page table is asked, so a text stored under another one
        // counts as missing.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + text.name;
        wchar_t *value = nullptr;
        const bool found = VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) && value;
        const std::string got = found ? narrow(value) : std::string("(missing)");
        const std::string what = "version text " + narrow(text.name);
        check(found && (text.expected ? got == text.expected : !got.empty()), what.c_str(), got);
    }
    std::printf("%d failed\n", g_failures);
    return g_failures;
}
