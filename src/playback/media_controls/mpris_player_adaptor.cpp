#include "playback/media_controls/mpris_player_adaptor.h"

#include "playback/media_controls/mpris_media_session.h"
#include "playback/player/player_texts.h"

#include <iterator>

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisMediaSession *session) : QDBusAbstractAdaptor(session), m_session(session)
{
    // Signals are sent by the session itself (with the position it is given).
    setAutoRelaySignals(false);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_session->playbackStatus();
}

double MprisPlayerAdaptor::rate() const
{
    return m_session->state().rate;
}

void MprisPlayerAdaptor::setRate(double rate)
{
    emit m_session->rateRequested(rate);
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_session->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_session->state().volume;
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    emit m_session->volumeRequested(volume);
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_session->state().trackId.isEmpty() ? 0 : m_session->currentPositionMs() * 1000;
}

// The speeds the player's menu offers are the range the desktop may ask for.
double MprisPlayerAdaptor::minimumRate() const
{
    return player_texts::kSpeeds[0];
}

double MprisPlayerAdaptor::maximumRate() const
{
    return *std::prev(std::end(player_texts::kSpeeds));
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_session->state().canPlay;
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_session->state().canPlay;
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_session->state().canSeek;
}

void MprisPlayerAdaptor::Pause()
{
    emit m_session->pauseRequested();
}

void MprisPlayerAdaptor::PlayPause()
{
    emit m_session->playPauseRequested();
}

void MprisPlayerAdaptor::Stop()
{
    emit m_session->stopRequested();
}

void MprisPlayerAdaptor::Play()
{
    emit m_session->playRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    emit m_session->seekByRequested(Offset / 1000);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
{
    // A position for a video that is no longer the current one is stale: the desktop sends the
    // track id precisely so that it can be ignored.
    const MediaSessionState &state = m_session->state();
    if (state.trackId.isEmpty() || TrackId != m_session->trackPath())
        return;
    emit m_session->setPositionRequested(state.trackId, Position / 1000);
}
