#pragma once

#include "updates/desktop_update_settings.h"
#include "platform/host_platform.h"

#include <QString>
#include <QStringList>

#include <optional>

// Whether an update feed, check or download address may be used: https only, no user
// information, no IP literal, and a host equal to one of `allowedHosts` (sub-domains do not match).
bool isAllowedUpdateUrl(const QString &url, const QStringList &allowedHosts);

// The desktop feed for `platform`, or none when the updater is disabled, its schedule is refused
// (negative or below an hour but not 0), the platform has no feed, or the feed is not allowed.
std::optional<QString> selectFeedUrl(const DesktopUpdateSettings &settings, HostPlatform platform);
