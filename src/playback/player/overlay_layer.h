#pragma once

#include "core/abstract_list_model.h"
#include "playback/stream/overlay_banner.h"

#include <QHash>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QTimer;

// The banners over the video: which are visible, which are fading out, which the student closed.
// Rows are the visible banners in the order they appeared, then those still leaving; a leaving
// row stays for `leaveMs` (320 ms) so its fade can finish, and comes back without a second fade
// when its banner becomes active again in that time.
class OverlayLayer : public AbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList banners READ banners WRITE setBanners NOTIFY bannersChanged)
    Q_PROPERTY(qint64 positionMs READ positionMs WRITE setPositionMs NOTIFY positionMsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    Q_PROPERTY(int leaveMs READ leaveMs WRITE setLeaveMs NOTIFY leaveMsChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY rowsChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY rowsChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, UrlRole, StyleRole, PlacementRole, LeavingRole };

    explicit OverlayLayer(QObject *parent = nullptr);

    QVariantList banners() const;
    void setBanners(const QVariantList &banners);
    void setBannerList(const QList<OverlayBanner> &banners);
    qint64 positionMs() const { return m_positionMs; }
    void setPositionMs(qint64 positionMs);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    int leaveMs() const { return m_leaveMs; }
    void setLeaveMs(int ms);
    int visibleCount() const;

    Q_INVOKABLE void dismiss(const QString &id);
    Q_INVOKABLE bool isLeaving(const QString &id) const;
    Q_INVOKABLE QStringList visibleIds() const;

    // Placement helpers for the view.
    Q_INVOKABLE QPointF bannerOrigin(qreal areaWidth, qreal areaHeight, qreal width, qreal height,
                                     const QString &position) const;

signals:
    void bannersChanged();
    void positionMsChanged();
    void compactChanged();
    void leaveMsChanged();
    void rowsChanged();

protected:
    int rows() const override { return int(m_rows.size()); }
    QVariant roleData(int at, int role) const override;

private:
    struct Row {
        OverlayBanner banner;
        bool leaving = false;
        quint64 leaveToken = 0;
    };

    void update();
    int indexOf(const QString &id) const;
    void finishLeaving(const QString &id, quint64 token);

    QList<OverlayBanner> m_banners;
    QList<Row> m_rows;
    QSet<QString> m_dismissed;
    qint64 m_positionMs = 0;
    bool m_compact = true;
    int m_leaveMs = 320;
    quint64 m_nextToken = 0;
};
