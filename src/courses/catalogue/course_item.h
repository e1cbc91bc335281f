#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One owned course with its view quota and progress, as the course list answer gives it.
struct CourseItem {
    Q_GADGET
    QML_VALUE_TYPE(courseItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString companionLine READ companionLine CONSTANT)
    Q_PROPERTY(QString watchedLine READ watchedLine CONSTANT)

public:
    QString id;
    QString name;
    QString description;
    QString avatarUrl;
    QString trainerName;
    int videoWatched = 0;
    int totalVideo = 0;
    int ratio = 0;
    int pause = 0;
    int durationHours = 0;
    int viewsGranted = 0;
    int viewsLeft = 0;

    // The cover address is resolved against the web site root while reading.
    static CourseItem fromJson(const QJsonObject &object, const QString &webRoot);

    bool paused() const { return pause == 1; }
    int viewsUsed() const;
    int usedPercent() const;
    bool hasViewQuota() const;

    // Texts of the card and the course header.
    QString teacherLine() const;
    QString countLine() const;
    QString hoursText() const;
    QString ratioText() const;
    double ratioProgress() const;
    QString companionLine() const;
    QString watchedLine() const;

    // Form handed to the pages: the fields plus the texts the card and the header show.
    QVariantMap toVariantMap() const;
    static CourseItem fromVariantMap(const QVariantMap &map);

    // Every field: the pages and the find index show and pass on all of them.
    bool operator==(const CourseItem &other) const = default;
};
