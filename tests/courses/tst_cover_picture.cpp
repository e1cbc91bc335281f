#include "courses/dashboard/cover_picture.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// A picture host that takes every connection and never answers, so a download stays under way
// for as long as the test needs.
class SilentHost
{
public:
    SilentHost() { server.listen(QHostAddress::LocalHost); }

    QUrl picture(const QString &name) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2.png").arg(server.serverPort()).arg(name));
    }
    // Waits until `count` downloads have reached the host.
    bool reached(int count)
    {
        return QTest::qWaitFor([&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                held.emplace_back(socket);
            return int(held.size()) >= count;
        });
    }

    QTcpServer server;
    std::vector<std::unique_ptr<QTcpSocket>> held;
};

qsizetype liveReplies()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return CoverPicture::network().findChildren<QNetworkReply *>().size();
}

} // namespace

class TstCoverPicture : public QObject
{
    Q_OBJECT

private slots:
    // The silent host is on loopback: no proxy in between.
    void initTestCase() { CoverPicture::network().setProxy(QNetworkProxy::NoProxy); }
    void init() { QCOMPARE(liveReplies(), 0); }

    // A card whose course changes, or a grid that recycles cards, replaces downloads under way:
    // the replaced ones go, not only the last.
    void replacedDownloadsAreDeleted()
    {
        SilentHost host;
        QVERIFY(host.server.isListening());
        CoverPicture cover;
        for (int i = 1; i <= 3; ++i) {
            cover.setSource(host.picture(QString::number(i)));
            QVERIFY(host.reached(i));
            QCOMPARE(cover.status(), CoverPicture::Loading);
        }
        QCOMPARE(liveReplies(), 1);
        cover.setSource(QUrl());
        QCOMPARE(cover.status(), CoverPicture::Null);
        QCOMPARE(liveReplies(), 0);
    }

    // An item going away while its picture downloads says nothing more and leaves no reply.
    void destructionIsSilent()
    {
        SilentHost host;
        auto cover = std::make_unique<CoverPicture>();
        cover->setSource(host.picture(QStringLiteral("cover")));
        QVERIFY(host.reached(1));
        QSignalSpy statusChanges(cover.get(), &CoverPicture::statusChanged);
        cover.reset();
        QCOMPARE(statusChanges.count(), 0);
        QCOMPARE(liveReplies(), 0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TstCoverPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cover_picture.moc"
