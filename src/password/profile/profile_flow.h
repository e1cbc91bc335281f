#pragma once

#include "profile_course_list_model.h"
#include "profile_state.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AuthService;
class CourseService;

// State holder of the profile page: the owned courses with their quotas and the password change.
// One per opening of the page.
class ProfileFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(ProfileCourseListModel *courses READ courses CONSTANT)
    Q_PROPERTY(bool changingPassword READ changingPassword NOTIFY stateChanged)
    Q_PROPERTY(bool passwordChanged READ passwordChanged NOTIFY stateChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY stateChanged)

public:
    enum Kind { ProfileLoading, ProfileLoadFailed, ProfileSessionEnded, ProfileLoaded };
    Q_ENUM(Kind)

    // From QML (previews, page tests): the services come from the registry when first needed.
    explicit ProfileFlow(QObject *parent = nullptr);
    ProfileFlow(std::shared_ptr<CourseService> courses, std::shared_ptr<AuthService> auth, QObject *parent = nullptr);
    ~ProfileFlow() override;

    // Events.
    Q_INVOKABLE void loadProfile(const QString &idUser);
    Q_INVOKABLE void changePassword(const QString &idUser, const QString &oldPassword, const QString &newPassword,
                                    const QString &confirmation, const QString &userName);
    // Shows a course list answer the caller already holds (previews and page tests).
    Q_INVOKABLE void adoptCourseList(const QString &body);

    const ProfileState &state() const { return m_state; }
    Kind kind() const { return Kind(m_state.index()); }
    QString message() const;
    // The loaded courses' cards, in list order; none before the courses are loaded.
    ProfileCourseListModel *courses() const { return m_cards; }
    bool changingPassword() const;
    bool passwordChanged() const;
    QString passwordError() const;

signals:
    // Once per new state.
    void stateChanged();

private:
    void setState(ProfileState state);
    QCoro::Task<> onLoadProfile(QString idUser);
    QCoro::Task<> onChangePassword(::ProfileLoaded current, QString idUser, QString oldPassword, QString newPassword,
                                   QString confirmation, QString userName);

    std::shared_ptr<CourseService> courseService();
    std::shared_ptr<AuthService> authService();

    std::shared_ptr<CourseService> m_courses;
    std::shared_ptr<AuthService> m_auth;
    ProfileState m_state = ::ProfileLoading{};
    ProfileCourseListModel *m_cards;
};
