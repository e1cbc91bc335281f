#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class QNetworkReply;

// A course cover filling its area (cropped, centred). Covers come from anywhere on the service's
// site, so the download is capped and the picture's size checked before decoding: a missing,
// huge or non-picture answer ends in `Error` and the card shows its placeholder instead.
class CoverPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Corners of this radius at the top are cut away (the card's rounded corners).
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY topRadiusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 4096LL * 4096LL;

    explicit CoverPicture(QQuickItem *parent = nullptr);
    ~CoverPicture() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);

    void paint(QPainter *painter) override;

    // The picture in `bytes`, or a null image when it is not one we accept.
    static QImage decode(const QByteArray &bytes, const QSize &target);
    // The one manager every cover downloads through; its replies are its children.
    static QNetworkAccessManager &network();

signals:
    void sourceChanged();
    void statusChanged();
    void topRadiusChanged();

private:
    void setStatus(Status status);
    void finish();
    void dropReply();

    QUrl m_source;
    Status m_status = Null;
    qreal m_topRadius = 0;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};
