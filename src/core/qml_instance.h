#pragma once

#include <QQmlEngine>

// Hands a process-wide C++ object to QML as a singleton's instance (a `create()` of a
// QML_SINGLETON type): every engine shares it and none may delete it.
template<class T>
T *qmlInstance(T &object)
{
    QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
    return &object;
}
