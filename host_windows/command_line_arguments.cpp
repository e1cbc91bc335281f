/*
 * Converts UTF-16 arguments to UTF-8 with one of two utf8Argument bodies chosen at build time:
 * Windows does the work in the first, the second encodes by hand. Both must refuse the same input,
 * an unpaired surrogate, by returning empty text, which entryPointArguments keeps in its list.
 */
#include "command_line_arguments.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(_WIN32)

std::string utf8Argument(std::u16string_view argument)
{
    // WideCharToMultiByte treats a length of zero as an error, so empty text leaves before the
    // call.
    if (argument.empty())
        return {};
    const auto *wide = reinterpret_cast<const wchar_t *>(argument.data());
    // The explicit length means the view needs no terminator and none is counted in the result.
    const int wideLength = static_cast<int>(argument.size());
    // WC_ERR_INVALID_CHARS: refuse unpaired surrogates instead of writing U+FFFD.
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wideLength, utf8.data(), length, nullptr, nullptr) != length)
        return {};
    return utf8;
}

#else

// The same conversion for the builds that test it off Windows.
std::string utf8Argument(std::u16string_view argument)
{
    std::string utf8;
    // Three bytes per unit is enough: a surrogate pair takes two units and gives four bytes.
    utf8.reserve(argument.size() * 3);
    for (size_t i = 0; i < argument.size(); ++i) {
        char32_t c = argument[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= argument.size() || argument[i + 1] < 0xDC00 || argument[i + 1] > 0xDFFF)
                return {};
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (argument[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return {};
        }
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

#endif

std::vector<std::string> entryPointArguments(const std::vector<std::u16string_view> &commandLine)
{
    std::vector<std::string> arguments;
    for (size_t i = 1; i < commandLine.size(); ++i)
        arguments.push_back(utf8Argument(commandLine[i]));
    return arguments;
}
