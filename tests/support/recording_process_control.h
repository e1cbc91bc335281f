#pragma once

#include "core/app_error.h"
#include "platform/process_control.h"

#include <QStringList>

// Remembers how the app asked to end ("exit 0", "close") instead of ending; either request can be
// refused to reach the fallbacks.
class RecordingProcessControl : public ProcessControl
{
public:
    void exitProcess(int code) override
    {
        requests.append(QStringLiteral("exit %1").arg(code));
        if (refuseExit)
            throw AppError(QStringLiteral("exit refused"));
    }
    void requestClose() override
    {
        requests.append(QStringLiteral("close"));
        if (refuseClose)
            throw AppError(QStringLiteral("close refused"));
    }

    QStringList requests;
    bool refuseExit = false;
    bool refuseClose = false;
};
