/*
 * Turns the two build-time version macros into a trimmed PackageInfo.
 */
#include "package_info.h"

#include "package_version.h"

PackageInfo buildPackageInfo()
{
    return {QStringLiteral(ZXR_PACKAGE_VERSION).trimmed(), QStringLiteral(ZXR_PACKAGE_BUILD_NUMBER).trimmed()};
}
