/*
 * Shows one notice at a time: show() sets the text and starts a single-shot timer, whose timeout
 * calls dismiss().
 */
#include "notice_center.h"

#include "qml_instance.h"

NoticeCenter::NoticeCenter(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDisplayMs);
    connect(&m_timer, &QTimer::timeout, this, &NoticeCenter::dismiss);
}

NoticeCenter &NoticeCenter::instance()
{
    static auto *center = new NoticeCenter; // lives for the run; QML holds it as a singleton
    return *center;
}

NoticeCenter *NoticeCenterForeign::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(NoticeCenter::instance());
}

void NoticeCenter::setInterval(int ms)
{
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    emit intervalChanged();
}

void NoticeCenter::show(const QString &text)
{
    m_text = text;
    m_active = !text.isEmpty();
    // start() restarts a running timer, so a replacing text gets the full interval. An empty text
    // hides the notice instead.
    if (m_active)
        m_timer.start();
    else
        m_timer.stop();
    emit changed();
}

void NoticeCenter::dismiss()
{
    m_timer.stop();
    if (!m_active)
        return;
    // Only the flag is cleared; m_text keeps the last text.
    m_active = false;
    emit changed();
}
