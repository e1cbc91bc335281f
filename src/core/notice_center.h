#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// The transient notice at the bottom of the window. Anything may show a text (QML as
// `Notice.show(text)`, C++ through instance()); the newest text replaces the one on screen and
// stays for the display interval (4 seconds).
class NoticeCenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)

public:
    static constexpr int kDisplayMs = 4000;

    explicit NoticeCenter(QObject *parent = nullptr);
    static NoticeCenter &instance();

    QString text() const { return m_text; }
    bool active() const { return m_active; }
    int interval() const { return m_timer.interval(); }
    // Tests shorten the display time instead of waiting four real seconds.
    void setInterval(int ms);

    Q_INVOKABLE void show(const QString &text);
    Q_INVOKABLE void dismiss();

signals:
    void changed();
    void intervalChanged();

private:
    QString m_text;
    bool m_active = false;
    QTimer m_timer;
};

// QML's singleton "Notice" is the process-wide instance. Declared through this wrapper because
// Qt 6.4 would construct a fresh NoticeCenter for QML whenever the class itself is
// default-constructible.
struct NoticeCenterForeign {
    Q_GADGET
    QML_FOREIGN(NoticeCenter)
    QML_NAMED_ELEMENT(Notice)
    QML_SINGLETON

public:
    static NoticeCenter *create(QQmlEngine *, QJSEngine *);
};
