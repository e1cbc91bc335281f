// The configuration's `extraVolumeMultiplier` as the players read it.
#include "core/app_config.h"
#include "playback/video/extra_volume_multiplier.h"

#include <QtTest>

#include <limits>

// Loads a configuration holding one value and checks which multiplier the players get from it.
// Numbers and numeric texts within the range pass unchanged; anything else falls back to 3 instead
// of failing. Each row loads its own configuration before reading.
class TestExtraVolumeMultiplier : public QObject
{
    Q_OBJECT

private slots:
    // Finite, above 1 and at most 1000; otherwise 3.
    void multiplier_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("1.0 is not above 1") << QVariant(1.0) << 3.0;
        QTest::newRow("just above 1") << QVariant(1.25) << 1.25;
        QTest::newRow("int 1000") << QVariant(1000) << 1000.0;
        QTest::newRow("1000.5") << QVariant(1000.5) << 3.0;
        QTest::newRow("int 10") << QVariant(10) << 10.0;
        QTest::newRow("negative") << QVariant(-4.0) << 3.0;
        QTest::newRow("text 2.5") << QVariant("2.5") << 2.5;
        QTest::newRow("text padded") << QVariant(" 2.5 ") << 2.5;
        QTest::newRow("text letters") << QVariant("loud") << 3.0;
        // Qt's text conversion accepts "inf" as a number, so a successful conversion isn't enough
        // and the result must be finite too.
        QTest::newRow("text inf") << QVariant("inf") << 3.0;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 3.0;
        QTest::newRow("nan") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 3.0;
        QTest::newRow("bool") << QVariant(true) << 3.0;
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << 3.0;
        QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}}) << 3.0;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << 3.0;
        QTest::newRow("missing") << QVariant() << 3.0;
    }
    void multiplier()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QVariantMap map;
        // An invalid QVariant stands for a missing key, so nothing is inserted. The "null" row
        // holds a valid variant with a null pointer, so there the key is present.
        if (value.isValid())
            map.insert("extraVolumeMultiplier", value);
        loadConfig(map);
        QCOMPARE(configuredExtraVolumeMultiplier(), expected);
    }
};

QTEST_GUILESS_MAIN(TestExtraVolumeMultiplier)
#include "tst_extra_volume_multiplier.moc"
