#pragma once

#include "playback/player/progress_key.h"

#include <QString>

#include <optional>

// What the player page has opened on its controller: the stream, whose position it is, and how
// far opening, the watch-time token and the end-of-video report have come.
struct OpenedStream {
    QString url;
    std::optional<ProgressKey> key;
    bool opened = false;
    bool opening = false;
    QString tokenTwo;
    bool endReported = false;
};
