#pragma once

class AdaptiveVideoController;

// Creates the platform backend's controller (PlatformVideoController); linked in builds whose
// video backend is the platform player.
AdaptiveVideoController *createPlatformVideoController();
