#pragma once

#include <QString>

// Which saved position a video has: one per student, course and video.
struct ProgressKey {
    QString userId;
    QString courseId;
    QString videoId;

    bool operator==(const ProgressKey &) const = default;

    static constexpr const char *kPrefix = "player.video_progress_ms.v1";

    // The prefix, a point and the SHA-256 (lowercase hex) of the compact JSON array of the three
    // trimmed ids, so ids never appear in the preference file and any text is a safe key.
    QString preferenceKey() const;
};
