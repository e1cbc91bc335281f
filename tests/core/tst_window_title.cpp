// The window's title from the name a page gives: service names arrive with line breaks and
// blanks, or not at all.
#include "core/window_title.h"

#include <QtTest>

class TestWindowTitle : public QObject
{
    Q_OBJECT

private slots:
    void compose_data()
    {
        QTest::addColumn<QString>("pageTitle");
        QTest::addColumn<QString>("title");
        const QString longName = QString(130, QLatin1Char('a'));
        QTest::newRow("no name: the app") << "" << "ZXR Study";
        QTest::newRow("blanks only: the app") << " \n\t " << "ZXR Study";
        QTest::newRow("a course") << "Lập trình C++ cơ bản" << "Lập trình C++ cơ bản";
        QTest::newRow("line breaks and runs of blanks") << "  Bài 1:\nCài đặt   môi trường " << "Bài 1: Cài đặt môi trường";
        QTest::newRow("overlong: cut with an ellipsis") << longName << QString(119, QLatin1Char('a')) + QChar(0x2026);
        // A character outside the basic plane is never cut in half.
        QTest::newRow("cut before a split pair") << QString(118, QLatin1Char('a')) + QString::fromUtf8("😀😀😀")
                                                  << QString(118, QLatin1Char('a')) + QChar(0x2026);
    }
    void compose()
    {
        QFETCH(QString, pageTitle);
        QFETCH(QString, title);
        QCOMPARE(WindowTitle::compose(pageTitle), title);
    }
};

QTEST_APPLESS_MAIN(TestWindowTitle)
#include "tst_window_title.moc"
