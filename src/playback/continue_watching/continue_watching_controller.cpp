/*
 * Builds the row by joining the watch history with saved positions, owned courses and course
 * contents. Setting a list or a user, or a list that has settled, leads to reload(), which numbers
 * the run and starts the load() coroutine. That one walks the history newest first, may suspend to
 * fetch a course's content, and hands the finished rows to the model in one go. Since runs can
 * overlap, m_generation decides which of them may still publish.
 */
#include "playback/continue_watching/continue_watching_controller.h"

#include "playback/continue_watching/watch_history_store.h"
#include "playback/player/progress_key.h"
#include "playback/player/progress_store.h"

#include "core/app_error.h"
#include "core/service_registry.h"
#include "courses/dashboard/course_list_controller.h"
#include "courses/catalogue/course_service.h"

#include <QHash>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcContinueWatching, "zxr.playback.continue")

namespace {

// Searches chapters, lessons and parts in order and returns the first match's name. No value means
// the content no longer has the video, which drops the entry.
std::optional<QString> videoName(const QList<Chapter> &chapters, const QString &videoId)
{
    for (const Chapter &chapter : chapters) {
        for (const Lesson &lesson : chapter.lessons) {
            for (const VideoPart &part : lesson.parts) {
                if (part.id == videoId)
                    return part.name;
            }
        }
    }
    return std::nullopt;
}

} // namespace

ContinueWatchingController::ContinueWatchingController(QObject *parent)
    : ContinueWatchingController(nullptr, nullptr, nullptr, parent)
{
}

ContinueWatchingController::ContinueWatchingController(std::shared_ptr<WatchHistoryStore> history,
                                                       std::shared_ptr<ProgressStore> progress,
                                                       std::shared_ptr<CourseService> courses, QObject *parent)
    : QObject(parent), m_history(std::move(history)), m_progress(std::move(progress)), m_courses(std::move(courses)),
      m_model(new ContinueWatchingListModel(this)), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

ContinueWatchingController::~ContinueWatchingController() = default;

void ContinueWatchingController::setCourseList(CourseListController *list)
{
    if (m_courseList == list)
        return;
    // Without this, the former list would go on triggering reloads here.
    if (m_courseList)
        disconnect(m_courseList, nullptr, this, nullptr);
    m_courseList = list;
    if (m_courseList) {
        // A new course list (first load, refresh) may own fewer courses than before.
        connect(m_courseList, &CourseListController::stateChanged, this, [this] {
            // A list that is still loading is passed over, so the row keeps its entries until the
            // list has settled.
            if (m_courseList && m_courseList->kind() != CourseListController::Loading)
                reload();
        });
    }
    emit courseListChanged();
    reload();
}

void ContinueWatchingController::setUserId(const QString &userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    emit userIdChanged();
    reload();
}

// Fills only the pointers that are still null, so services given to the constructor stay in use,
// and one that is missing now is looked for again at the next load.
void ContinueWatchingController::resolveServices()
{
    auto &registry = ServiceRegistry::instance();
    try {
        if (!m_history && registry.isRegistered<WatchHistoryStore>())
            m_history = registry.get<WatchHistoryStore>();
        if (!m_progress && registry.isRegistered<ProgressStore>())
            m_progress = registry.get<ProgressStore>();
        if (!m_courses && registry.isRegistered<CourseService>())
            m_courses = registry.get<CourseService>();
    } catch (const std::exception &e) {
        qCWarning(lcContinueWatching).noquote() << "ContinueWatchingController: service unavailable:" << errorText(e);
    }
}

void ContinueWatchingController::reload()
{
    // Raising the number makes every load that is still suspended out of date.
    load(++m_generation);
}

QCoro::Task<> ContinueWatchingController::load(quint64 generation)
{
    // The object may be destroyed while the coroutine is suspended; this pointer then turns null
    // and can be tested without touching a member.
    QPointer<ContinueWatchingController> self(this);
    resolveServices();
    const auto *loaded = m_courseList ? std::get_if<CourseListLoaded>(&m_courseList->state()) : nullptr;
    // With a loaded list and a user but no store, the row is left as it was and only reloaded() is
    // emitted.
    if (!loaded || !m_history || !m_progress || m_userId.isEmpty()) {
        // No list yet, or none at all: nothing to offer (an old row would name courses that may
        // no longer be owned).
        if (!loaded || m_userId.isEmpty()) {
            m_model->setEntries({}, m_clock());
            emit entriesChanged();
        }
        emit reloaded();
        co_return;
    }

    // The user id, course names and contents are copied before the first suspension. Afterwards
    // m_userId may differ and `loaded` may point into a state the list has since replaced, so
    // neither is used below the await.
    const QString userId = m_userId;
    QHash<QString, QString> owned; // course id -> name
    for (const CourseItem &course : loaded->courses)
        owned.insert(course.id, course.name);
    // Contents the dashboard already holds (for its find index) need no second request.
    QHash<QString, std::optional<QList<Chapter>>> contents;
    for (auto it = loaded->contents.cbegin(); it != loaded->contents.cend(); ++it)
        contents.insert(it.key(), it.value());
    const QList<WatchHistoryEntry> history = m_history->entries(userId);
    std::shared_ptr<CourseService> service = m_courses;

    QList<ContinueWatchingEntry> found;
    for (const WatchHistoryEntry &entry : history) {
        // Tested before anything is looked up, so no content is requested once the row is full.
        if (found.size() >= kShown)
            break;
        if (!owned.contains(entry.courseId))
            continue;
        // The local position is checked ahead of the content, which spares a request for videos
        // that have none.
        const auto position = m_progress->load(ProgressKey{userId, entry.courseId, entry.videoId});
        if (!position)
            continue;
        if (!contents.contains(entry.courseId)) {
            std::optional<QList<Chapter>> chapters;
            if (service) {
                try {
                    chapters = co_await service->getCourseContent(entry.courseId, userId);
                } catch (const std::exception &e) {
                    // The course page will say what is wrong; here the entry is just not offered.
                    qCDebug(lcContinueWatching).noquote() << "ContinueWatchingController: contents not loaded:" << errorText(e);
                }
            }
            // `self` has to be tested first, as m_generation belongs to the object. If reload()
            // ran twice, run 1 resumes, finds the number at 2 and leaves silently; publishing and
            // reloaded() are up to run 2.
            if (!self || generation != m_generation)
                co_return;
            // A failure is stored too, as an empty optional, so a second entry of the same course
            // does not repeat the request in this run.
            contents.insert(entry.courseId, chapters);
        }
        const std::optional<QList<Chapter>> &chapters = contents.value(entry.courseId);
        if (!chapters)
            continue;
        const std::optional<QString> name = videoName(*chapters, entry.videoId);
        if (!name)
            continue;
        found.append(ContinueWatchingEntry{entry.courseId, entry.videoId, *name, owned.value(entry.courseId),
                                           position->count(), entry.lengthMs, entry.watchedAt});
    }
    m_model->setEntries(found, m_clock());
    emit entriesChanged();
    emit reloaded();
}

// A row outside the list gives an empty map: with two entries, rows 0 and 1 are valid, while -1
// and 2 are not.
QVariantMap ContinueWatchingController::playerArgs(int row) const
{
    const QList<ContinueWatchingEntry> &list = m_model->entries();
    if (row < 0 || row >= list.size())
        return {};
    const ContinueWatchingEntry &entry = list.at(row);
    return {{QStringLiteral("userId"), m_userId},
            {QStringLiteral("courseId"), entry.courseId},
            {QStringLiteral("videoId"), entry.videoId},
            {QStringLiteral("title"), entry.title},
            {QStringLiteral("courseName"), entry.courseName}};
}
