#include "playback/media_controls/media_session.h"

#if defined(Q_OS_LINUX)
#include "playback/media_controls/mpris_media_session.h"
#endif

MediaSession *createPlatformMediaSession(QObject *parent)
{
#if defined(Q_OS_LINUX)
    return new MprisMediaSession(parent);
#else
    // Windows' System Media Transport Controls plug in here.
    Q_UNUSED(parent);
    return nullptr;
#endif
}
