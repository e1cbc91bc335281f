#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Why the service refuses a video before it is played (declaration order is the service's).
enum class PrePlayBlockReason { accountLocked, coursePaused, notEnrolled, invalidVideo, zeroViews };

// The numbers of the four pre-play answers that the decision looks at.
struct PrePlayAnswers {
    qint64 isLock = 0;
    qint64 pause = 0;
    qint64 result = -1;
    qint64 views = 0;

    // Reads the four answer objects (status, pause, video validity, views) tolerantly.
    static PrePlayAnswers read(const QJsonObject &status, const QJsonObject &pause, const QJsonObject &validity,
                               const QJsonObject &views);
};

struct PrePlayDecision {
    bool allowed = true;
    std::optional<PrePlayBlockReason> reason;
    std::optional<QString> message;

    bool operator==(const PrePlayDecision &) const = default;
};

// The first rule that applies wins: lock, pause, validity, views.
PrePlayDecision decidePrePlay(const PrePlayAnswers &answers);

// Integer field read the way the service's answers need it: integers as they are, other numbers
// truncated towards zero, strings trimmed and parsed as decimal integers, anything else gives
// the fallback. The second key name is used only when the first is absent or null.
qint64 readTolerantInt(const QJsonObject &object, const QString &key, const QString &otherKey, qint64 fallback);
