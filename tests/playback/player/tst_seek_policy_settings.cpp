// The configuration's `seekPolicy` section as the playback policy reads it.
#include "core/app_config.h"
#include "playback/player/playback_policy.h"
#include "playback/player/seek_policy_settings.h"

#include <QtTest>

#include <limits>

// Each case loads a configuration and reads it back through configured(), so the lookup of the
// section, the conversion of the value and the range check are tested together.
class TestSeekPolicySettings : public QObject
{
    Q_OBJECT

private slots:
    void missingSectionDefaults()
    {
        loadConfig({});
        QCOMPARE(SeekPolicySettings::configured(), (SeekPolicySettings{1000, 300}));
        QCOMPARE(PlaybackPolicy::fromSettings(SeekPolicySettings::configured()),
                 (PlaybackPolicy{1000, std::chrono::milliseconds(300)}));
    }

    // Used within 0..max (1000 seeks, 60000 ms), otherwise the default (1000 seeks, 300 ms).
    void bounded_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("maxSeekCount");
        QTest::addColumn<int>("minSeekIntervalMs");
        // This variant is valid and holds a null, unlike the invalid QVariant() of the "missing"
        // row, so the key is present in the section.
        const QVariant kNull = QVariant::fromValue(nullptr);
        QTest::newRow("in range") << QVariant(250) << 250 << 250;
        // One value is tried under both keys. 1500 is over the limit of 1000 seeks but within
        // 60000 ms, so only the count falls back.
        QTest::newRow("1500") << QVariant(1500) << 1000 << 1500;
        QTest::newRow("1000 is allowed") << QVariant(1000) << 1000 << 1000;
        QTest::newRow("zero") << QVariant(0) << 0 << 0;
        QTest::newRow("-1") << QVariant(-1) << 1000 << 300;
        QTest::newRow("12.9") << QVariant(12.9) << 12 << 12;
        // Truncation comes before the range check: -0.5 becomes 0, which is in range. The opposite
        // order would give the defaults.
        QTest::newRow("-0.5 truncates to 0") << QVariant(-0.5) << 0 << 0;
        QTest::newRow("60000") << QVariant(60000) << 1000 << 60000;
        // The result is 300 and not 60000, so a value out of range is replaced by the default, not
        // clamped to the limit.
        QTest::newRow("60001") << QVariant(60001) << 1000 << 300;
        // The low 32 bits of 2^40 are all zero, so narrowing to int before the range check would
        // yield 0 and pass.
        QTest::newRow("too big for int") << QVariant(qlonglong(1) << 40) << 1000 << 300;
        QTest::newRow("text padded") << QVariant(" 250 ") << 250 << 250;
        QTest::newRow("text letters") << QVariant("abc") << 1000 << 300;
        QTest::newRow("text decimal") << QVariant("12.5") << 1000 << 300;
        QTest::newRow("bool") << QVariant(true) << 1000 << 300;
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << 1000 << 300;
        QTest::newRow("map") << QVariant(QVariantMap{{"a", 1}}) << 1000 << 300;
        QTest::newRow("null") << kNull << 1000 << 300;
        QTest::newRow("missing") << QVariant() << 1000 << 300;
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << 1000 << 300;
        // Comparisons with NaN are false, so a check written only as "below 0 or above the
        // maximum" would let it through.
        QTest::newRow("nan") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 1000 << 300;
    }
    void bounded()
    {
        QFETCH(QVariant, value);
        QFETCH(int, maxSeekCount);
        QFETCH(int, minSeekIntervalMs);
        const auto configured = [&](const char *key) {
            QVariantMap section;
            // The "missing" row leaves the section present but empty, a different case from having
            // no section at all.
            if (value.isValid())
                section.insert(QString::fromLatin1(key), value);
            loadConfig({{"seekPolicy", section}});
            return SeekPolicySettings::configured();
        };
        QCOMPARE(configured("maxSeekCount").maxSeekCount, maxSeekCount);
        QCOMPARE(configured("minSeekIntervalMs").minSeekIntervalMs, minSeekIntervalMs);
    }

    void roundTrip()
    {
        // The two numbers differ, so a key swapped in only one direction would show.
        QCOMPARE(SeekPolicySettings::fromJson(SeekPolicySettings{7, 8}.toJson()), (SeekPolicySettings{7, 8}));
    }
};

QTEST_GUILESS_MAIN(TestSeekPolicySettings)
#include "tst_seek_policy_settings.moc"
