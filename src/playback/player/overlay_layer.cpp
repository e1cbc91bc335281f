/*
 * Turns the banner list, the playback position and the closed ids into model rows for the view.
 * Every input that affects visibility ends in update(), which asks overlay_layout for the active
 * banners and compares them with the rows by id. A row whose banner is no longer active is marked
 * as leaving and gets a timer; finishLeaving() removes it when that timer fires, unless the banner
 * has come back meanwhile. Banner ids therefore have to be unique and stable.
 */
#include "playback/player/overlay_layer.h"

#include "playback/player/overlay_layout.h"

#include <QPointer>
#include <QTimer>

OverlayLayer::OverlayLayer(QObject *parent)
    : AbstractListModel({{IdRole, "bannerId"},     {LabelRole, "label"},         {UrlRole, "url"},
                         {StyleRole, "bannerStyle"}, {PlacementRole, "placement"}, {LeavingRole, "leaving"}},
                        parent)
{
}

QVariant OverlayLayer::roleData(int at, int role) const
{
    const Row &row = m_rows.at(at);
    switch (role) {
    case IdRole:
        return row.banner.id;
    case LabelRole:
        return row.banner.label;
    case UrlRole:
        return row.banner.url;
    case StyleRole:
        return row.banner.style;
    case PlacementRole:
        return row.banner.position;
    case LeavingRole:
        return row.leaving;
    default:
        return {};
    }
}

QVariantList OverlayLayer::banners() const
{
    QVariantList list;
    for (const auto &banner : m_banners)
        list.append(banner.toVariantMap());
    return list;
}

void OverlayLayer::setBanners(const QVariantList &banners)
{
    QList<OverlayBanner> list;
    for (const auto &item : banners) {
        const QVariantMap map = item.toMap();
        OverlayBanner banner;
        banner.id = map.value(QStringLiteral("id")).toString();
        banner.startSeconds = map.value(QStringLiteral("startSeconds")).toDouble();
        banner.endSeconds = map.value(QStringLiteral("endSeconds")).toDouble();
        banner.label = map.value(QStringLiteral("label")).toString();
        banner.url = map.value(QStringLiteral("url")).toString();
        // Style and position fall back to the defaults of OverlayBanner when the key is absent;
        // the other fields become empty or zero.
        banner.style = map.value(QStringLiteral("style"), banner.style).toString();
        banner.position = map.value(QStringLiteral("position"), banner.position).toString();
        list.append(banner);
    }
    setBannerList(list);
}

void OverlayLayer::setBannerList(const QList<OverlayBanner> &banners)
{
    // An equal list changes nothing, so a binding that delivers the same banners again causes no
    // signal.
    if (banners == m_banners)
        return;
    m_banners = banners;
    emit bannersChanged();
    update();
}

void OverlayLayer::setPositionMs(qint64 positionMs)
{
    // There is no equality check here: each write signals and recomputes the rows, even at an
    // unchanged position.
    m_positionMs = positionMs;
    emit positionMsChanged();
    update();
}

void OverlayLayer::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit compactChanged();
    update();
}

void OverlayLayer::setLeaveMs(int ms)
{
    // A new length applies to fades that start later; timers already running keep the old one.
    if (ms == m_leaveMs)
        return;
    m_leaveMs = ms;
    emit leaveMsChanged();
}

int OverlayLayer::visibleCount() const
{
    // Rows that are fading out are left out here, while the count property includes them.
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return !row.leaving; }));
}

void OverlayLayer::dismiss(const QString &id)
{
    // Nothing takes an id out of this set, so a closed banner stays closed for the life of the
    // layer, also after seeking back or setting a new list.
    m_dismissed.insert(id);
    update();
}

bool OverlayLayer::isLeaving(const QString &id) const
{
    const int i = indexOf(id);
    return i >= 0 && m_rows.at(i).leaving;
}

QStringList OverlayLayer::visibleIds() const
{
    QStringList ids;
    for (const auto &row : m_rows) {
        if (!row.leaving)
            ids.append(row.banner.id);
    }
    return ids;
}

QPointF OverlayLayer::bannerOrigin(qreal areaWidth, qreal areaHeight, qreal width, qreal height,
                                   const QString &position) const
{
    return overlay_layout::bannerOrigin(QSizeF(areaWidth, areaHeight), QSizeF(width, height), position, m_compact);
}

int OverlayLayer::indexOf(const QString &id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).banner.id == id)
            return i;
    }
    return -1;
}

void OverlayLayer::update()
{
    const QList<OverlayBanner> active = overlay_layout::activeBanners(m_banners, m_positionMs, m_compact, m_dismissed);
    QSet<QString> ids;
    for (const auto &banner : active)
        ids.insert(banner.id);
    bool changed = false;

    // Active again while fading out: visible once more, without a second fade.
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        const bool shouldLeave = !ids.contains(row.banner.id);
        if (row.leaving && !shouldLeave) {
            row.leaving = false;
            row.leaveToken = 0;
            emit dataChanged(index(i), index(i), {LeavingRole});
            changed = true;
        } else if (!row.leaving && shouldLeave) {
            row.leaving = true;
            // The token names this one fade. If a row leaves with token 1, returns (token 0) and
            // leaves again with token 2, the first timer finds 2 instead of 1 and does nothing, so
            // the second fade runs its full time.
            row.leaveToken = ++m_nextToken;
            emit dataChanged(index(i), index(i), {LeavingRole});
            changed = true;
            QPointer<OverlayLayer> self(this);
            QTimer::singleShot(m_leaveMs, this, [self, id = row.banner.id, token = row.leaveToken] {
                if (self)
                    self->finishLeaving(id, token);
            });
        }
    }
    for (const auto &banner : active) {
        // A row that is still present, including one just revived above, is not added twice. The
        // check also drops a second active banner with the same id.
        if (indexOf(banner.id) >= 0)
            continue;
        const int at = int(m_rows.size());
        beginInsertRows({}, at, at);
        m_rows.append(Row{banner, false, 0});
        endInsertRows();
        changed = true;
    }
    // One signal covers the whole pass, after the rows are final, so readers of the counts don't
    // see a half-updated list.
    if (changed)
        emit rowsChanged();
}

void OverlayLayer::finishLeaving(const QString &id, quint64 token)
{
    const int i = indexOf(id);
    // The row may be gone, visible again, or in a later fade by the time the timer fires.
    if (i < 0 || !m_rows.at(i).leaving || m_rows.at(i).leaveToken != token)
        return;
    beginRemoveRows({}, i, i);
    m_rows.removeAt(i);
    endRemoveRows();
    emit rowsChanged();
}
