#include "cover_picture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>

CoverPicture::CoverPicture(QQuickItem *parent) : QQuickPaintedItem(parent) {}

CoverPicture::~CoverPicture()
{
    dropReply();
}

// Ends the download under way without hearing from it again: an abort finishes the reply at
// once, and its finish would otherwise land in this item (from a destructor, a status change
// nobody may see). The manager outlives every item, so the reply has to be deleted here.
void CoverPicture::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

QNetworkAccessManager &CoverPicture::network()
{
    // A child of the application, so it goes while the application still runs: left to static
    // destruction it outlived the application and leaked what it had left for deleteLater.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

void CoverPicture::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

void CoverPicture::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged();
    dropReply();
    m_image = QImage();
    update();
    const QString scheme = source.scheme();
    if (source.isEmpty()) {
        setStatus(Null);
        return;
    }
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https")) {
        setStatus(Error);
        return;
    }
    setStatus(Loading);
    QNetworkRequest request(source);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(30000);
    QNetworkReply *reply = network().get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &CoverPicture::finish);
}

void CoverPicture::finish()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        setStatus(Error);
        return;
    }
    const QSize target = (QSizeF(width(), height()) * (window() ? window()->effectiveDevicePixelRatio() : 1.0)).toSize();
    m_image = decode(reply->readAll(), target);
    setStatus(m_image.isNull() ? Error : Ready);
    update();
}

QImage CoverPicture::decode(const QByteArray &bytes, const QSize &target)
{
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    // Decode no larger than needed to cover the area.
    if (target.width() > 0 && target.height() > 0 && (size.width() > target.width() * 2 || size.height() > target.height() * 2))
        reader.setScaledSize(size.scaled(target * 2, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

void CoverPicture::setTopRadius(qreal radius)
{
    if (qFuzzyCompare(m_topRadius, radius))
        return;
    m_topRadius = radius;
    emit topRadiusChanged();
    update();
}

void CoverPicture::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    const QSizeF area(width(), height());
    QSizeF shown = QSizeF(m_image.size()).scaled(area, Qt::KeepAspectRatioByExpanding);
    const QRectF target((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    painter->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), area), m_topRadius, m_topRadius);
    clip.addRect(QRectF(0, m_topRadius, area.width(), area.height() - m_topRadius));
    clip.setFillRule(Qt::WindingFill);
    painter->setClipPath(clip);
    painter->drawImage(target, m_image);
}
