#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// One document attached to a lesson. `link` is only the fallback: the service is asked for the
// current address when the document is opened.
struct LessonResource {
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
