#pragma once

#include <QPointer>

class AdaptiveVideoController;

// Asks the controller to pause without waiting for it; a failure or a controller gone meanwhile
// is ignored (the caller has something more important to show or do).
void pauseQuietly(QPointer<AdaptiveVideoController> controller);
