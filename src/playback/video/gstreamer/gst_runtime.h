#pragma once

#include <QString>

// Brings GStreamer up once per process and registers our stream source, then checks that every
// element the platform player is built from is installed. Returns the failure text, empty when
// the player can run. A missing element is named with the Debian package that brings it, and
// the text carries the missing plug-in marker, so the player page shows the unsupported-player
// message. Checked on every call: plug-ins can disappear while the app runs.
QString prepareGstRuntime();

// The error descriptions of the platform player begin with this, the marker the player session
// escalates on.
inline constexpr char kPlatformPlayerErrorName[] = "PlatformVideoPlayerError";
