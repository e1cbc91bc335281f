/*
 * Models a player screen as one variant of value types, so a stream or message exists only in the
 * states that carry it. The seek states wrap a whole PlayerReady, which lets carriedReady() find
 * the stream data during a seek as well. The defaulted comparisons let whole states be compared by
 * value.
 */
#pragma once

#include "playback/stream/resolved_stream.h"

#include <QString>

#include <chrono>
#include <variant>

// The states of one player screen. Exactly one is current; each is an immutable value.

struct PlayerIdle {
    bool operator==(const PlayerIdle &) const = default;
};

struct PlayerLoading {
    QString message;
    bool operator==(const PlayerLoading &) const = default;
};

struct PlayerReady {
    ResolvedStream stream;
    QString courseId;
    QString videoId;
    QString title;
    bool canSeek = true;
    bool operator==(const PlayerReady &) const = default;
};

struct PlayerSeekAllowed {
    PlayerReady ready;
    std::chrono::milliseconds target{0};
    bool operator==(const PlayerSeekAllowed &) const = default;
};

struct PlayerSeekDenied {
    PlayerReady ready;
    QString message;
    bool operator==(const PlayerSeekDenied &) const = default;
};

struct PlayerFailed {
    QString message;
    bool needsSignIn = false;
    bool canRetry = false;
    // Tested before needsSignIn by the stream controller, so a kicked failure stops playback and
    // reports the kick instead of asking for a sign-out.
    bool kicked = false;
    bool operator==(const PlayerFailed &) const = default;
};

struct PlayerBlocked {
    QString message;
    bool accountLocked = false;
    bool operator==(const PlayerBlocked &) const = default;
};

using PlayerState =
    std::variant<PlayerIdle, PlayerLoading, PlayerReady, PlayerSeekAllowed, PlayerSeekDenied, PlayerFailed, PlayerBlocked>;

// The ready state a state carries: itself, or the one inside a seek state.
inline const PlayerReady *carriedReady(const PlayerState &state)
{
    // The returned pointer refers into the given variant and dangles once that variant is assigned
    // or destroyed.
    if (const auto *ready = std::get_if<PlayerReady>(&state))
        return ready;
    if (const auto *allowed = std::get_if<PlayerSeekAllowed>(&state))
        return &allowed->ready;
    if (const auto *denied = std::get_if<PlayerSeekDenied>(&state))
        return &denied->ready;
    return nullptr;
}
