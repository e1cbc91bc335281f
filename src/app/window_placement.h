#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantMap>

class QWindow;

// Remembers the main window's size, position and maximised state between runs, in a small file
// of its own beside the preferences. A saved place no screen shows any more (a monitor gone) is
// not used: the window then opens where the desktop puts it.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    explicit WindowPlacement(QString filePath, QObject *parent = nullptr);

    // Initial properties for the window (x, y, width, height, visibility), given the screens'
    // available areas; empty when nothing usable was saved.
    QVariantMap initialProperties(const QList<QRect> &availableScreens) const;
    // Follows the window from now on and saves when the application quits.
    void follow(QWindow *window);
    void save() const;

    QRect normalGeometry() const { return m_normal; }
    bool maximized() const { return m_maximized; }

private:
    void record(QWindow *window);

    QString m_filePath;
    QRect m_normal;
    bool m_maximized = false;
};
