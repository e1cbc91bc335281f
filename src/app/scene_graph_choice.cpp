#include "scene_graph_choice.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

bool hasRenderNode()
{
    return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

} // namespace

void chooseSceneGraph()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    if (qEnvironmentVariableIsSet("LIBGL_ALWAYS_SOFTWARE") || !hasRenderNode())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
