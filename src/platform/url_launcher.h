#pragma once

#include <QUrl>

// Hands an address to the system: the default browser or the application registered for it.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    // True when the system accepted the address.
    virtual bool openExternal(const QUrl &url) = 0;
};

// The system's launcher (QDesktopServices).
class DesktopUrlLauncher : public UrlLauncher
{
public:
    bool openExternal(const QUrl &url) override;
};
