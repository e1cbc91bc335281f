// What the platform player's HTTP client makes of an answer head: where a redirect leads (never
// from https to http, never with credentials), which body length it trusts and which framing it
// refuses. The client's own tests cover the same over a connection; these cover the addresses.
#include "playback/video/gstreamer/http_answer.h"

#include <QTest>

using Kind = HttpAnswer::Verdict::Kind;
using Fields = QList<std::pair<QByteArray, QByteArray>>;
Q_DECLARE_METATYPE(Kind)

class TestHttpAnswer : public QObject
{
    Q_OBJECT

private slots:
    void redirects_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QByteArrayList>("locations");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("next");

        const QString https = QStringLiteral("https://zxrstudy.example/khoa-hoc/stream/t/index.m3u8?x=1");
        QTest::newRow("relative") << https << QByteArrayList{"seg001.ts"} << Kind::redirect
                                  << QStringLiteral("https://zxrstudy.example/khoa-hoc/stream/t/seg001.ts");
        QTest::newRow("to another host") << https << QByteArrayList{"https://cdn.example:8443/a?b=c"} << Kind::redirect
                                         << QStringLiteral("https://cdn.example:8443/a?b=c");
        QTest::newRow("scheme-relative keeps https") << https << QByteArrayList{"//cdn.example/a"} << Kind::redirect
                                                     << QStringLiteral("https://cdn.example/a");
        QTest::newRow("credentials and fragment dropped") << https << QByteArrayList{"https://user:secret@cdn.example/a#part"} << Kind::redirect
                                                          << QStringLiteral("https://cdn.example/a");
        QTest::newRow("http to https") << QStringLiteral("http://zxrstudy.example/a") << QByteArrayList{"https://zxrstudy.example/a"}
                                       << Kind::redirect << QStringLiteral("https://zxrstudy.example/a");
        QTest::newRow("https to http") << https << QByteArrayList{"http://cdn.example/a"} << Kind::refused << QString();
        QTest::newRow("another scheme") << https << QByteArrayList{"javascript:alert(1)"} << Kind::refused << QString();
        QTest::newRow("no host") << https << QByteArrayList{"https:///a"} << Kind::refused << QString();
        QTest::newRow("two addresses") << https << QByteArrayList{"/a", "/b"} << Kind::refused << QString();
        QTest::newRow("no address") << https << QByteArrayList{} << Kind::status << QString();
    }

    void redirects()
    {
        QFETCH(QString, requested);
        QFETCH(QByteArrayList, locations);
        QFETCH(Kind, kind);
        QFETCH(QString, next);
        HttpAnswer answer{302, {{"Content-Length", "0"}}};
        for (const QByteArray &location : locations)
            answer.fields.append({"Location", location});
        const HttpAnswer::Verdict verdict = answer.judge(QUrl(requested));
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.next, next.isEmpty() ? QUrl() : QUrl(next));
        QVERIFY(!verdict.text.contains("stream"));
    }

    void framing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("length"); // -1: none given

        QTest::newRow("sized") << 200 << Fields{{"content-length", "12"}} << Kind::body << qint64(12);
        QTest::newRow("the same length twice") << 200 << Fields{{"Content-Length", "12"}, {"Content-Length", "12, 12"}} << Kind::body << qint64(12);
        QTest::newRow("chunked") << 200 << Fields{{"Transfer-Encoding", "Chunked"}} << Kind::body << qint64(-1);
        QTest::newRow("until the connection closes") << 200 << Fields{} << Kind::body << qint64(-1);
        QTest::newRow("no content") << 204 << Fields{} << Kind::body << qint64(0);
        QTest::newRow("identity coding") << 200 << Fields{{"Content-Encoding", "identity"}, {"Content-Length", "3"}} << Kind::body << qint64(3);
        QTest::newRow("two lengths") << 200 << Fields{{"Content-Length", "12"}, {"Content-Length", "13"}} << Kind::refused << qint64(-1);
        QTest::newRow("a length that is no number") << 200 << Fields{{"Content-Length", "+12"}} << Kind::refused << qint64(-1);
        QTest::newRow("length and transfer coding") << 200 << Fields{{"Transfer-Encoding", "chunked"}, {"Content-Length", "5"}} << Kind::refused
                                                    << qint64(-1);
        QTest::newRow("gzip, chunked") << 200 << Fields{{"Transfer-Encoding", "gzip, chunked"}} << Kind::refused << qint64(-1);
        QTest::newRow("chunked twice") << 200 << Fields{{"Transfer-Encoding", "chunked"}, {"Transfer-Encoding", "chunked"}} << Kind::refused
                                       << qint64(-1);
        QTest::newRow("compressed") << 200 << Fields{{"Content-Encoding", "br"}} << Kind::refused << qint64(-1);
        QTest::newRow("forbidden") << 403 << Fields{{"Content-Length", "9"}} << Kind::status << qint64(-1);
    }

    void framing()
    {
        QFETCH(int, status);
        QFETCH(Fields, fields);
        QFETCH(Kind, kind);
        QFETCH(qint64, length);
        const HttpAnswer::Verdict verdict = HttpAnswer{status, fields}.judge(QUrl(QStringLiteral("http://127.0.0.1:1/seg000.ts")));
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.length.value_or(-1), length);
        if (kind == Kind::status)
            QCOMPARE(verdict.text, HttpAnswer::reasonOf(status));
    }
};

QTEST_GUILESS_MAIN(TestHttpAnswer)
#include "tst_http_answer.moc"
