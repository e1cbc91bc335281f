#pragma once

// Which video backend the build plays through. The order is part of the contract: the player
// screen builds the libmpv controller when the kind's index is above 0.
enum class AdaptiveVideoBackendKind { platformPlayer = 0, libmpv = 1 };

inline constexpr AdaptiveVideoBackendKind kAdaptiveVideoBackendKind = AdaptiveVideoBackendKind::libmpv;
