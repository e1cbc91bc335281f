#include "page_slots.h"

#include "qml_instance.h"

PageSlots::PageSlots(QObject *parent) : QObject(parent) {}

PageSlots &PageSlots::instance()
{
    static auto *shared = new PageSlots(nullptr);
    return *shared;
}

PageSlots *PageSlots::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(instance());
}

void PageSlots::setVersionFooter(const ModulePage &page)
{
    const QUrl url = page.exists() ? page.url() : QUrl();
    if (url == m_versionFooter)
        return;
    m_versionFooter = url;
    emit changed();
}
