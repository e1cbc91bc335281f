/*
 * Fixes the host platform at compile time from Qt's Q_OS macros and maps the mobile ones to
 * service names.
 */
#include "host_platform.h"

#include <QtGlobal>

HostPlatform currentHostPlatform()
{
#if defined(Q_OS_ANDROID)
    // Tested before Linux, because Qt defines Q_OS_LINUX for Android builds too.
    return HostPlatform::Android;
#elif defined(Q_OS_IOS)
    return HostPlatform::IOS;
#elif defined(Q_OS_MACOS)
    return HostPlatform::MacOS;
#elif defined(Q_OS_WIN)
    return HostPlatform::Windows;
#elif defined(Q_OS_LINUX)
    return HostPlatform::Linux;
#else
    return HostPlatform::Other;
#endif
}

std::optional<QString> mobilePlatformName(HostPlatform platform)
{
    switch (platform) {
    case HostPlatform::Android:
        return QStringLiteral("android");
    case HostPlatform::IOS:
        return QStringLiteral("ios");
    default:
        return std::nullopt;
    }
}
