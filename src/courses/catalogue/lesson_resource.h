#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One document attached to a lesson. `link` is only the fallback: the service is asked for the
// current address when the document is opened.
struct LessonResource {
    Q_GADGET
    QML_VALUE_TYPE(lessonResource)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool downloaded MEMBER downloaded CONSTANT)

public:
    QString id;
    QString name;
    QString link;
    bool downloaded = false;

    static LessonResource fromJson(const QJsonObject &object);
    // "Tài liệu n: name", n counting from 1 among the documents shown.
    QString rowTitle(int number) const;
    QVariantMap toVariantMap(int number) const;
    static LessonResource fromVariantMap(const QVariantMap &map);

    bool operator==(const LessonResource &) const = default;
};
