#pragma once

#include <QString>
#include <QUrl>

// A page file of a subsystem's QML module: {"ZxrStudy.Courses", "CourseDetailScreen"} is
// qrc:/ZxrStudy/Courses/CourseDetailScreen.qml (modules sit under the qrc:/ import path).
struct ModulePage {
    QString module;
    QString page;

    QUrl url() const;
    bool exists() const;
};
