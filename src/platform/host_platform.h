#pragma once

#include <QString>

#include <optional>

// The operating system the app runs on. Services that behave differently per platform take it as
// a value, so tests can run them as if on Windows, macOS, Android or iOS.
enum class HostPlatform { Windows, MacOS, Linux, Android, IOS, Other };

// The platform this build runs on.
HostPlatform currentHostPlatform();

// The platform names the service knows: "android" on Android, "ios" on iOS, none elsewhere.
std::optional<QString> mobilePlatformName(HostPlatform platform);

inline bool isDesktopUpdatePlatform(HostPlatform platform)
{
    return platform == HostPlatform::Windows || platform == HostPlatform::MacOS;
}

inline bool isMobilePlatform(HostPlatform platform)
{
    return platform == HostPlatform::Android || platform == HostPlatform::IOS;
}
