/*
 * Runs each document opening as a coroutine and reports its end through a signal. open() marks the
 * id busy and starts run(), which awaits the course service and clears the mark, so a true from
 * open() means started, not opened.
 */
#include "document_opener.h"

#include "courses/catalogue/course_service.h"
#include "courses/catalogue/lesson_resource.h"

#include "core/service_registry.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDocumentOpener, "zxr.courses.documents")

bool DocumentOpener::open(const QString &courseId, const LessonResource &resource, const QString &userId)
{
    const QString id = resource.id;
    if (m_busy.contains(id))
        return false;
    // Marked before run(), which could finish without suspending; a later insert would then leave
    // the id busy.
    m_busy.insert(id);
    emit busyChanged();
    run(courseId, resource, userId);
    return true;
}

QCoro::Task<> DocumentOpener::run(QString courseId, LessonResource document, QString userId)
{
    QPointer<DocumentOpener> self(this);
    Outcome outcome = Failed;
    try {
        auto service = ServiceRegistry::instance().get<CourseService>();
        outcome = co_await service->openDocument(courseId, document, userId) ? Opened : NotOpened;
    } catch (const std::exception &e) {
        qCWarning(lcDocumentOpener).noquote() << "DocumentOpener:" << errorText(e);
    }
    // The opener may have been destroyed during the await, and its members with it.
    if (!self)
        co_return;
    self->m_busy.remove(document.id);
    emit self->busyChanged();
    emit self->finished(document.id, outcome);
}
