#include "qml_types.h"

#include "shell_qml_types.h"

#include "playback/player_logic.h"
#include "playback/player_session.h"

#include <QtQml/qqml.h>

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerShellQmlTypes();
    registerAppRoutes();
    // Each subsystem adds its page-facing types here:
    // qmlRegisterTypesAndRevisions<SomeType>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<PlayerLogic>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<PlayerSession>("ZxrStudy", 1);
}
