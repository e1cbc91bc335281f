#pragma once

#include <QPointer>

class AdaptiveVideoController;

enum class PlaybackRequest { play, pause, stop };

// Sends `request` to the controller without waiting for it. A controller gone meanwhile is left
// alone; a refusal is logged, as nobody waits to be told (a key, a button, the desktop's media keys).
void sendPlaybackRequest(QPointer<AdaptiveVideoController> controller, PlaybackRequest request);
