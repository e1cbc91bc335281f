#pragma once

// Registers the C++ types that pages use under the module "ZxrStudy" (the subsystems are static
// libraries, so their QML_ELEMENT types are registered here rather than by the module's generator).
void registerQmlTypes();
