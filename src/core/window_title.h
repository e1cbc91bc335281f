#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The window's title: the name of what the page on top shows (a course, a video), so the
// taskbar, Alt+Tab and screen readers say where the student is; the app's name where a page
// names nothing (login, dashboard, profile). Names come from the service: line breaks and runs
// of blanks become single spaces, and an overlong one is cut with an ellipsis.
class WindowTitle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *kAppName = "ZXR Study";
    static constexpr int kMaxLength = 120;

    using QObject::QObject;

    Q_INVOKABLE static QString compose(const QString &pageTitle);
};
