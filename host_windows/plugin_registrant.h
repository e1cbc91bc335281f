#pragma once

#include "zxr_embedding.h"

// Registers the native plug-ins with the engine, in the order the application relies on.
void registerPlugins(ZxrEngine *engine);
