#pragma once

#include <QString>

#include <functional>

// The installed package: its version name and build number, trimmed.
struct PackageInfo {
    QString version;
    QString buildNumber;

    bool operator==(const PackageInfo &) const = default;
};

// Reads the installed package's information; may throw when the platform cannot tell.
using PackageInfoReader = std::function<PackageInfo()>;

// This build's own: the project version and the build number fixed when it was configured.
PackageInfo buildPackageInfo();
