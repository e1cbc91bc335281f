// The loaded configuration as its subsystems see it: sections by key, whole or not at all.
#include "core/app_config.h"

#include <QtTest>

#include <limits>

class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing has loaded a configuration yet, so every section is missing.
    void currentIsEmptyBeforeLoading()
    {
        QVERIFY(!AppConfig::current().section("zxr"));
        QVERIFY(AppConfig::current().value("extraVolumeMultiplier").isUndefined());
    }

    void sections_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("isSection");
        QTest::newRow("map") << QVariant(QVariantMap{{"timeout", 45}}) << true;
        QTest::newRow("empty map") << QVariant(QVariantMap{}) << true;
        QTest::newRow("hash") << QVariant(QVariantHash{{"timeout", 45}}) << true;
        QTest::newRow("list") << QVariant(QVariantList{"x"}) << false;
        QTest::newRow("text") << QVariant("on") << false;
        QTest::newRow("number") << QVariant(5) << false;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
        QTest::newRow("missing") << QVariant() << false;
    }
    void sections()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, isSection);
        QVariantMap map;
        if (value.isValid())
            map.insert("zxr", value);
        loadConfig(map);
        const std::optional<QJsonObject> section = AppConfig::current().section("zxr");
        QCOMPARE(section.has_value(), isSection);
        if (section)
            QCOMPARE(section->toVariantMap(), value.toMap());
    }

    // Numbers with no JSON form read as null, as if nothing were there.
    void nonFiniteNumbersReadAsNull()
    {
        const AppConfig config({{"a", std::numeric_limits<double>::infinity()},
                                {"b", std::numeric_limits<double>::quiet_NaN()},
                                {"c", 2.5}});
        QVERIFY(config.value("a").isNull());
        QVERIFY(config.value("b").isNull());
        QCOMPARE(config.value("c").toDouble(), 2.5);
        QVERIFY(config.value("d").isUndefined());
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
