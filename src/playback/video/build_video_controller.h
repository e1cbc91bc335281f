#pragma once

class AdaptiveVideoController;

// A new controller of the build's video backend (libmpv, or the platform player in a build made
// for it); the caller owns it.
AdaptiveVideoController *createBuildVideoController();
