/*
 * Makes the C++ classes that pages use available to QML under one module name and version. The
 * shell's types and the routes are registered first, then the shared authentication state, then
 * the page-facing classes. The authentication callback runs only when an engine first needs the
 * singleton, so the service registry must be able to supply AuthFlow by then.
 */
#include "qml_types.h"

#include "shell_qml_types.h"

#include "accounts/auth_flow.h"
#include "accounts/login_controller.h"
#include "core/service_registry.h"
#include "courses/course_content_controller.h"
#include "courses/course_list_controller.h"
#include "courses/course_targets.h"
#include "courses/cover_picture.h"
#include "courses/document_opener.h"
#include "playback/player_logic.h"
#include "playback/player_session.h"
#include "playback/video_item.h"
#include "playback/overlay_layer.h"
#include "playback/player_control_state.h"
#include "playback/player_screen_model.h"

#include <QQmlEngine>
#include <QtQml/qqml.h>

void registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a nested call would return as well. The flag has no lock, which ties
    // calls to one thread.
    done = true;
    registerShellQmlTypes();
    registerAppRoutes();
    // Each subsystem adds its page-facing types here:
    // qmlRegisterTypesAndRevisions<SomeType>("ZxrStudy", 1);
    // The registry's authentication state, handed to QML without giving it ownership.
    qmlRegisterSingletonType<AuthFlow>("ZxrStudy", 1, 0, "AuthFlow", [](QQmlEngine *, QJSEngine *) -> QObject * {
        // The raw pointer holds no reference of its own and stays valid only while the registry
        // keeps the object.
        AuthFlow *flow = ServiceRegistry::instance().get<AuthFlow>().get();
        // An engine otherwise owns the object a singleton callback returns and would delete it
        // when the engine is destroyed, although the registry still holds it.
        QQmlEngine::setObjectOwnership(flow, QQmlEngine::CppOwnership);
        return flow;
    });
    qmlRegisterTypesAndRevisions<LoginController>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<CourseListController>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<CourseContentController>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<CourseTargets>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<DocumentOpener>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<CoverPicture>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<PlayerLogic>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<PlayerSession>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<AdaptiveVideoController>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<VideoItem>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<OverlayLayer>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<PlayerControlState>("ZxrStudy", 1);
    qmlRegisterTypesAndRevisions<PlayerScreenModel>("ZxrStudy", 1);
}
