#pragma once

#include "video_backend_choice.h"

// Which video backend the build plays through. The order is part of the contract: the player
// screen builds the libmpv controller when the kind's index is above 0.
enum class AdaptiveVideoBackendKind { platformPlayer = 0, libmpv = 1 };

// Fixed at build time (CMake option ZXR_VIDEO_BACKEND).
#if ZXR_VIDEO_BACKEND_PLATFORM
inline constexpr AdaptiveVideoBackendKind kAdaptiveVideoBackendKind = AdaptiveVideoBackendKind::platformPlayer;
#else
inline constexpr AdaptiveVideoBackendKind kAdaptiveVideoBackendKind = AdaptiveVideoBackendKind::libmpv;
#endif
