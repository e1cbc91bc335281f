#include "qml_types.h"

#include "shell_qml_types.h"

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
}
