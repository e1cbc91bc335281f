#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include "courses/catalogue/lesson_resource.h"

#include <QtQml/qqmlregistration.h>

// Opens lesson documents for one page (lesson page or contents panel) and remembers which ones
// are under way, so a second tap on the same document starts nothing.
class DocumentOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList busyIds READ busyIds NOTIFY busyChanged)

public:
    enum Outcome { Opened, NotOpened, Failed };
    Q_ENUM(Outcome)

    using QObject::QObject;

    // Returns false when that document is already being opened.
    Q_INVOKABLE bool open(const QString &courseId, const LessonResource &resource, const QString &userId);
    Q_INVOKABLE bool isBusy(const QString &resourceId) const { return m_busy.contains(resourceId); }

    QStringList busyIds() const { return QStringList(m_busy.cbegin(), m_busy.cend()); }

signals:
    void busyChanged();
    void finished(const QString &resourceId, DocumentOpener::Outcome outcome);

private:
    QCoro::Task<> run(QString courseId, LessonResource document, QString userId);

    QSet<QString> m_busy;
};
