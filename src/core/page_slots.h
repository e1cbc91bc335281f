#pragma once

#include "module_page.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Places in pages for a piece that comes from a module the page may not import (modules import
// only downward): the app, which knows every module, fills them at start. An unfilled slot is an
// empty address, which a Loader shows as nothing.
class PageSlots : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The line with the maker and the installed version under the login page, the dashboard and
    // the profile page.
    Q_PROPERTY(QUrl versionFooter READ versionFooter NOTIFY changed)
    // The player's "continue watching" row on the dashboard.
    Q_PROPERTY(QUrl continueWatching READ continueWatching NOTIFY changed)

public:
    explicit PageSlots(QObject *parent);
    static PageSlots &instance();
    // QML's singleton "PageSlots" is this instance; QML does not own it.
    static PageSlots *create(QQmlEngine *, QJSEngine *);

    QUrl versionFooter() const { return m_versionFooter; }
    void setVersionFooter(const ModulePage &page);
    QUrl continueWatching() const { return m_continueWatching; }
    void setContinueWatching(const ModulePage &page);

signals:
    void changed();

private:
    QUrl m_versionFooter;
    QUrl m_continueWatching;
};
