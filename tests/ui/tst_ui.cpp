#include "app/qml_types.h"

#include <QQmlEngine>
#include <QtQuickTest>

class UiTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        registerQmlTypes();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zxr_ui, UiTestSetup)

#include "tst_ui.moc"
