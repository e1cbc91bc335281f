#include "app/app_modules.h"
#include "app/configure_services.h"

#include <QCoroTask>
#include <QDebug>

#include <QQmlEngine>
#include <QtQuickTest>

class UiTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // Pages reach services through the registry, set up once as the app does (the suite
        // runner gives a throwaway home).
        static bool configured = false;
        if (!configured) {
            configured = true;
            try {
                QCoro::waitFor(configureServices());
            } catch (const std::exception &error) {
                qWarning() << "configureServices failed:" << error.what();
            }
        }
        registerAppModules();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zxr_ui, UiTestSetup)

#include "tst_ui.moc"
