#include "playback/media_controls/mpris_root_adaptor.h"

#include "playback/media_controls/media_session.h"

#include "build_config.h"

MprisRootAdaptor::MprisRootAdaptor(MediaSession *session) : QDBusAbstractAdaptor(session), m_session(session) {}

QString MprisRootAdaptor::identity() const
{
    return QStringLiteral("ZXR Study");
}

QString MprisRootAdaptor::desktopEntry() const
{
    // The desktop entry's name without ".desktop": the panel takes the icon and name from it.
    return QStringLiteral(ZXR_APP_ID);
}

void MprisRootAdaptor::Raise()
{
    emit m_session->raiseRequested();
}
