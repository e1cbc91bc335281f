#pragma once

#include <QString>

// The video's name as the service knows it (may be empty).
struct VideoLocation {
    QString name;
    bool operator==(const VideoLocation &) const = default;
};
