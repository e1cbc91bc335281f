// The configuration's `zxr` section as the API and web channels read it.
#include "backend/api_settings.h"
#include "core/app_config.h"

#include <QtTest>

#include <limits>

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QVariant kNull = QVariant::fromValue(nullptr);
const QVariant kMissing;
const QVariant kList = QVariantList{1, 2};
const QVariant kMap = QVariantMap{{"a", 1}};

ApiSettings configuredWith(const char *key, const QVariant &value)
{
    QVariantMap section;
    if (value.isValid())
        section.insert(QString::fromLatin1(key), value);
    loadConfig({{"zxr", section}});
    return ApiSettings::configured();
}

} // namespace

class TestApiSettings : public QObject
{
    Q_OBJECT

private slots:
    void wholeSectionDefaults()
    {
        loadConfig({{"zxr", QVariantList{"x"}}});
        QCOMPARE(ApiSettings::configured(), ApiSettings{});
        loadConfig({});
        QCOMPARE(ApiSettings::configured(), ApiSettings{});
    }

    // The addresses are taken as they come: only missing and null keep the default.
    void addresses_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected"); // DEF: the default
        QTest::newRow("missing") << kMissing << "DEF";
        QTest::newRow("null") << kNull << "DEF";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("blanks") << QVariant("   ") << "   ";
        QTest::newRow("padded") << QVariant(" https://x.example ") << " https://x.example ";
        QTest::newRow("int") << QVariant(5) << "5";
        QTest::newRow("double") << QVariant(2.5) << "2.5";
        QTest::newRow("whole double, no exponent") << QVariant(1000000.0) << "1000000";
        QTest::newRow("bool") << QVariant(true) << "true";
        QTest::newRow("list") << QVariant(QVariantList{"a"}) << "[\"a\"]";
    }
    void addresses()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        const ApiSettings defaults;
        QCOMPARE(configuredWith("apiBaseUrl", value).apiBaseUrl, expected == "DEF" ? defaults.apiBaseUrl : expected);
        QCOMPARE(configuredWith("webBaseUrl", value).webBaseUrl, expected == "DEF" ? defaults.webBaseUrl : expected);
    }

    // No range check; beyond what an int holds the value is held at the nearer end.
    void timeout_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("timeout");
        const int max = std::numeric_limits<int>::max();
        const int min = std::numeric_limits<int>::min();
        QTest::newRow("int") << QVariant(45) << 45;
        QTest::newRow("negative int, no range check") << QVariant(-5) << -5;
        QTest::newRow("zero") << QVariant(0) << 0;
        QTest::newRow("longlong") << QVariant(qlonglong(600)) << 600;
        QTest::newRow("too big for int") << QVariant(qlonglong(1) << 40) << max;
        QTest::newRow("too small for int") << QVariant(-(qlonglong(1) << 40)) << min;
        QTest::newRow("huge double") << QVariant(1e12) << max;
        QTest::newRow("huge text") << QVariant("99999999999") << max;
        QTest::newRow("double 12.7") << QVariant(12.7) << 12;
        QTest::newRow("double -12.7") << QVariant(-12.7) << -12;
        QTest::newRow("text 45") << QVariant("45") << 45;
        QTest::newRow("text padded") << QVariant(" 45 ") << 45;
        QTest::newRow("text inner blank") << QVariant("4 5") << 30;
        QTest::newRow("text decimal") << QVariant("12.5") << 30;
        QTest::newRow("text letters") << QVariant("abc") << 30;
        QTest::newRow("empty text") << QVariant("") << 30;
        QTest::newRow("bool") << QVariant(true) << 30;
        QTest::newRow("list") << kList << 30;
        QTest::newRow("map") << kMap << 30;
        QTest::newRow("null") << kNull << 30;
        QTest::newRow("missing") << kMissing << 30;
        QTest::newRow("infinity") << QVariant(kInf) << 30;
        QTest::newRow("nan") << QVariant(kNaN) << 30;
    }
    void timeout()
    {
        QFETCH(QVariant, value);
        QFETCH(int, timeout);
        QCOMPARE(configuredWith("timeout", value).timeout, timeout);
    }

    void roundTrip()
    {
        const ApiSettings api{"a", "b", 9};
        QCOMPARE(ApiSettings::fromJson(api.toJson()), api);
    }
};

QTEST_GUILESS_MAIN(TestApiSettings)
#include "tst_api_settings.moc"
