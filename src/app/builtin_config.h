#pragma once

#include <QVariantMap>

// The configuration shipped with the application: every subsystem's section with the values of
// this build (the service's addresses come from the build).
QVariantMap builtinConfigMap();
