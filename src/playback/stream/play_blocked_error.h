#pragma once

#include "core/app_error.h"
#include "playback/stream/pre_play_decision.h"

// A pre-play check refused the video; the message is the one the student sees.
class PlayBlockedError : public AppError
{
public:
    PlayBlockedError(PrePlayBlockReason reason, QString message) : AppError(std::move(message)), m_reason(reason) {}
    PrePlayBlockReason reason() const { return m_reason; }

private:
    PrePlayBlockReason m_reason;
};
