#include "backend/error_addresses.h"

#include <QtTest>

namespace {

const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kRelaySecret = QStringLiteral("Zr4Qe9LmXw2VbT7s");

} // namespace

class TestErrorAddresses : public QObject
{
    Q_OBJECT

private slots:
    void addressesAreTakenOutOrMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged");

        const QString stream = QStringLiteral("https://zxrstudy.example/khoa-hoc/stream/%1/vp-v1111.m3u8").arg(kToken);
        QTest::newRow("libmpv open failure") << QStringLiteral("Failed to open %1.").arg(stream)
                                             << "Failed to open."
                                             << "Failed to open https://zxrstudy.example/…[len=63,tail=m3u8].";
        QTest::newRow("loopback relay")
            << QStringLiteral("Failed to open http://127.0.0.1:43817/%1/khoa-hoc/stream/%2/seg003.ts?part=1.").arg(kRelaySecret, kToken)
            << "Failed to open."
            << "Failed to open http://127.0.0.1:43817/…[len=83,tail=rt=1].";
        QTest::newRow("other scheme, query only")
            << "ffmpeg: tcp: Connection to tcp://127.0.0.1:43817?timeout=0 failed: Connection refused"
            << "ffmpeg: tcp: Connection to failed: Connection refused"
            << "ffmpeg: tcp: Connection to tcp://127.0.0.1:43817?…[len=10,tail=ut=0] failed: Connection refused";
        QTest::newRow("quoted, capital scheme")
            << QStringLiteral("Opening \"HTTPS://zxrstudy.example/khoa-hoc/stream/%1/x.m3u8\" failed").arg(kToken)
            << "Opening failed"
            << "Opening \"HTTPS://zxrstudy.example/…[len=56,tail=m3u8]\" failed";
        QTest::newRow("user and password")
            << "GET http://hv:matkhau123@127.0.0.1:9/a/b refused"
            << "GET refused"
            << "GET http://127.0.0.1:9/…[len=4,tail=/a/b] refused";
        QTest::newRow("in parentheses")
            << QStringLiteral("Not Found (https://zxrstudy.example/khoa-hoc/stream/%1/x.m3u8)").arg(kToken)
            << "Not Found"
            << "Not Found (https://zxrstudy.example/…[len=56,tail=m3u8])";
        QTest::newRow("address without scheme")
            << QStringLiteral("could not reach 127.0.0.1:43817/%1/x.m3u8: gone").arg(kRelaySecret)
            << "could not reach: gone"
            << "could not reach 127.0.0.1:43817/…[len=24,tail=m3u8]: gone";
        QTest::newRow("host name with path")
            << QStringLiteral("redirected to zxrstudy.example/dang-nhap?back=%1").arg(kToken)
            << "redirected to"
            << "redirected to zxrstudy.example/…[len=48,tail=cdef]";
        QTest::newRow("two addresses")
            << "from http://a.example/x1234 to https://b.example/y5678"
            << "from to"
            << "from http://a.example/…[len=6,tail=1234] to https://b.example/…[len=6,tail=5678]";
        QTest::newRow("host only") << "Failed to open http://127.0.0.1:9/." << "Failed to open."
                                   << "Failed to open http://127.0.0.1:9/.";

        // The known texts stay as they are.
        for (const char *text : {"PlatformVideoPlayerError: Forbidden (HTTP 403)",
                                 "PlatformVideoPlayerError: Not Found (HTTP 404)",
                                 "ffmpeg: HTTP error 403 Forbidden",
                                 "libmpv could not load the video stream: loading failed.",
                                 "Video output did not render its first frame within 0:00:20.000000.",
                                 "Video did not reach 0:01:23.500000 within 0:00:12.000000.",
                                 "libmpv volume-max 150 is below target 215.44346900318837.",
                                 "Không tạo được phiên web (receiveTimeout).",
                                 "LibmpvVideoBackend not initialized: no libmpv"})
            QTest::newRow(text) << text << text << text;
    }
    void addressesAreTakenOutOrMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        QCOMPARE(withoutAddresses(text), shown);
        QCOMPARE(withMaskedAddresses(text), logged);
        for (const QString &secret : {kToken, kRelaySecret, QStringLiteral("matkhau123")}) {
            QVERIFY(!withoutAddresses(text).contains(secret));
            QVERIFY(!withMaskedAddresses(text).contains(secret));
        }
    }
};

QTEST_GUILESS_MAIN(TestErrorAddresses)
#include "tst_error_addresses.moc"
