#pragma once

#include "chapter_list_model.h"
#include "course_content_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class CourseService;

// The chapters of one course, for a course page or a player page and its contents panel.
class CourseContentController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(ChapterListModel *chapterModel READ chapterModel CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(bool sessionKicked READ sessionKicked NOTIFY stateChanged)

public:
    enum Kind { Initial, Loading, Loaded, Error };
    Q_ENUM(Kind)

    explicit CourseContentController(QObject *parent = nullptr);
    explicit CourseContentController(std::shared_ptr<CourseService> service, QObject *parent = nullptr);
    ~CourseContentController() override;

    Q_INVOKABLE void loadCourseContent(const QString &courseId, const QString &userId);
    // A page opened from a course page: takes the contents `loaded` holds when they are this
    // course's for this student, so they are not fetched a second time; loads them otherwise.
    void reuseOrLoad(const CourseContentController *loaded, const QString &courseId, const QString &userId);
    // Shows a course content answer the caller already holds (previews and page tests).
    Q_INVOKABLE void adoptAnswer(const QString &body);

    const CourseContentState &state() const { return m_state; }
    QList<Chapter> chapters() const;
    void setState(CourseContentState state);

    Kind kind() const { return Kind(m_state.index()); }
    ChapterListModel *chapterModel() const { return m_chapterModel; }
    QString message() const;
    bool sessionKicked() const;

signals:
    void stateChanged();

private:
    QCoro::Task<> load(QString courseId, QString userId);

    std::shared_ptr<CourseService> m_service;
    QString m_courseId;
    QString m_userId;
    CourseContentState m_state;
    ChapterListModel *m_chapterModel;
};
