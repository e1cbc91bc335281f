#pragma once

// Every libmpv property, option and command name the app uses, in one place.
namespace MpvName {

// Options set once before mpv_initialize.
inline constexpr char kVideoOutput[] = "vo";
inline constexpr char kAudioOutput[] = "ao";
inline constexpr char kYtdl[] = "ytdl";
inline constexpr char kConfig[] = "config";
inline constexpr char kLoadScripts[] = "load-scripts";
inline constexpr char kInputDefaultBindings[] = "input-default-bindings";
inline constexpr char kKeepOpen[] = "keep-open";
inline constexpr char kIdle[] = "idle";

// Properties read, written or observed while playing.
inline constexpr char kDuration[] = "duration";
inline constexpr char kTimePos[] = "time-pos";
inline constexpr char kPause[] = "pause";
inline constexpr char kIdleActive[] = "idle-active";
inline constexpr char kSpeed[] = "speed";
inline constexpr char kVolume[] = "volume";
inline constexpr char kVolumeMax[] = "volume-max";
inline constexpr char kStreamLavfOptions[] = "stream-lavf-o";
inline constexpr char kDemuxerLavfOptions[] = "demuxer-lavf-o";

// Commands.
inline constexpr char kLoadFile[] = "loadfile";
inline constexpr char kStop[] = "stop";
inline constexpr char kSeek[] = "seek";
inline constexpr char kSeekAbsoluteExact[] = "absolute+exact";

} // namespace MpvName

// Ids under which the observed properties come back (reply_userdata).
enum class MpvObserved : quint64 { duration = 1, timePos, pause, idleActive, volume, volumeMax };
