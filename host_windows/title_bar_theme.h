#pragma once

#include <cstdint>
#include <optional>

// The title bar's dark mode from the user's "AppsUseLightTheme" value: dark for 0, light for any
// other value; nothing to change when the value could not be read.
constexpr std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}
