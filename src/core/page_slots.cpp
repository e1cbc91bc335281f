/*
 * Holds the page addresses put into the slots and hands the shared instance to QML; both setters
 * go through fill(), which tells them whether to emit changed().
 */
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

namespace {
// A page the build does not have fills nothing.
bool fill(QUrl &slot, const ModulePage &page)
{
    const QUrl url = page.exists() ? page.url() : QUrl();
    // Filling a slot with the address it already has reports no change, so no signal follows.
    if (url == slot)
        return false;
    slot = url;
    return true;
}
} // namespace

void PageSlots::setVersionFooter(const ModulePage &page)
{
    if (fill(m_versionFooter, page))
        emit changed();
}

void PageSlots::setContinueWatching(const ModulePage &page)
{
    if (fill(m_continueWatching, page))
        emit changed();
}
