#include "app/app_modules.h"
#include "app/configure_services.h"
#include "accounts/user_session.h"
#include "appearance/support_contact/support_contact_controller.h"
#include "courses/course_pages/course_detail_args.h"
#include "courses/course_pages/lesson_args.h"
#include "courses/course_pages/player_args.h"
#include "platform/recording_url_launcher.h"
#include "playback/video/libmpv_backend.h"

#include <QCoroTask>
#include <QDebug>
#include <QJsonObject>

#include <QQmlEngine>
#include <QtQuickTest>

#include <clocale>

// The support contact controller with three channels and a launcher that only records, so page
// tests can press every row without opening anything.
class PreviewSupportContact : public SupportContactController
{
    Q_OBJECT

public:
    explicit PreviewSupportContact(QObject *parent = nullptr)
        : PreviewSupportContact(std::make_shared<RecordingUrlLauncher>(), parent)
    {
    }

    Q_INVOKABLE QStringList opened() const
    {
        QStringList urls;
        for (const QUrl &url : m_launcher->opened())
            urls.append(url.toString());
        return urls;
    }

private:
    PreviewSupportContact(std::shared_ptr<RecordingUrlLauncher> launcher, QObject *parent)
        : SupportContactController(settings(), launcher, parent), m_launcher(std::move(launcher))
    {
    }
    static OpenChatSettings settings()
    {
        OpenChatSettings settings;
        settings.enabled = true;
        settings.options = {{OpenChatProvider::zalo, QStringLiteral("0901234567"), std::nullopt},
                            {OpenChatProvider::messenger, QStringLiteral("1000123456789012"), std::nullopt},
                            {OpenChatProvider::phone, QStringLiteral("+84901234567"), std::nullopt}};
        return settings;
    }

    std::shared_ptr<RecordingUrlLauncher> m_launcher;
};

// Route records from the fields a test names, as the pages that push them would have them.
class UiRecords : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE UserSession session(const QVariantMap &fields) const
    {
        return UserSession::fromJson(QJsonObject::fromVariantMap(fields));
    }
    Q_INVOKABLE CourseItem course(const QVariantMap &fields) const { return CourseItem::fromVariantMap(fields); }
    // {courseId, kind, chapterId, lessonId, itemId} as the find index gives them.
    Q_INVOKABLE CourseFindTarget target(const QVariantMap &fields) const
    {
        return CourseFindTarget::fromVariant(fields).value_or(CourseFindTarget());
    }
    Q_INVOKABLE CourseDetailArgs courseDetail(const QVariantMap &session, const CourseItem &course) const
    {
        return {this->session(session), course, std::nullopt};
    }
    // An empty lesson of one chapter.
    Q_INVOKABLE LessonArgs lesson(const QVariantMap &session, const CourseItem &course, const QString &chapterId,
                                  const QString &lessonId, const QString &lessonTitle) const
    {
        LessonArgs args;
        args.session = this->session(session);
        args.course = course;
        args.chapter.id = chapterId;
        args.lesson.id = lessonId;
        args.lesson.title = lessonTitle;
        return args;
    }
    Q_INVOKABLE PlayerArgs player(const QString &userId, const QString &courseId, const QString &videoId,
                                  const QString &title, const QString &courseName = {}) const
    {
        return {userId, courseId, videoId, title, nullptr, courseName};
    }
};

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
            // As the app's start-up does: libmpv itself opens with the first player.
            std::setlocale(LC_NUMERIC, "C");
            initializeLibmpvBackend();
            try {
                QCoro::waitFor(configureServices());
            } catch (const std::exception &error) {
                qWarning() << "configureServices failed:" << error.what();
            }
        }
        registerAppModules();
        qmlRegisterType<PreviewSupportContact>("ZxrStudyTest", 1, 0, "PreviewSupportContact");
        qmlRegisterSingletonType<UiRecords>("ZxrStudyTest", 1, 0, "Records",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new UiRecords; });
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zxr_ui, UiTestSetup)

#include "tst_ui.moc"
