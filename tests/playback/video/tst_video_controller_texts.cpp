// Number, duration and volume arithmetic of the video controller, checked as tables.
#include "playback/video/video_controller_error.h"
#include "playback/video/video_text_format.h"
#include "playback/video/volume_mapping.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace std::chrono;

// Each table runs as one call per row, with the expected values written out instead of computed by
// the code under test. Texts are compared exactly, volume targets within a small tolerance, and
// the error tests check both the exception's type and its wording.
class TestVideoControllerTexts : public QObject
{
    Q_OBJECT

private slots:
    void durations_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00:00.000000";
        QTest::newRow("seek limit") << qint64(12'000'000) << "0:00:12.000000";
        QTest::newRow("ready limit") << qint64(20'000'000) << "0:00:20.000000";
        QTest::newRow("fraction") << qint64(83'500'000) << "0:01:23.500000";
        // 3,723,000,001 µs is 3600 s + 120 s + 3 s + 1 µs, so the hour has no leading zero while
        // minutes and seconds take two digits and the fraction six.
        QTest::newRow("hours") << qint64(3'723'000'001) << "1:02:03.000001";
    }
    void durations()
    {
        QFETCH(qint64, micros);
        QFETCH(QString, text);
        QCOMPARE(formatVideoDuration(microseconds(micros)), text);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The cube root needs 17 significant digits to come back as the same double, so a format
        // with a fixed, shorter precision fails this row.
        QTest::newRow("cube root of 10") << 100.0 * std::cbrt(10.0) << "215.44346900318837";
        QTest::newRow("whole keeps a decimal") << 150.0 << "150.0";
        QTest::newRow("ceiling") << 1000.0 << "1000.0";
        QTest::newRow("half") << 79.5 << "79.5";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("tenth") << 0.1 << "0.1";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatVideoNumber(value), text);
        // Reading the text back has to give the identical double, which also checks the table's
        // own expected texts.
        QCOMPARE(text.toDouble(), value);
    }

    void seekSeconds_data()
    {
        QTest::addColumn<qint64>("millis");
        QTest::addColumn<QString>("text");
        QTest::newRow("83.5 s") << qint64(83'500) << "83.5000";
        QTest::newRow("zero") << qint64(0) << "0.0000";
        QTest::newRow("millisecond") << qint64(1) << "0.0010";
        // Seconds are not split into minutes or hours: 5,999,999 ms is 5999.999 s, padded to four
        // decimals.
        QTest::newRow("long") << qint64(5'999'999) << "5999.9990";
    }
    void seekSeconds()
    {
        QFETCH(qint64, millis);
        QFETCH(QString, text);
        QCOMPARE(formatSeekSeconds(duration_cast<microseconds>(milliseconds(millis))), text);
    }

    void volumePlans_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("volumeMax");
        // The target follows a cube root: 50 of 100 gives 100 × cbrt(0.5), about 79.37. The
        // multiplier of 3 leaves the target alone while extra is off.
        QTest::newRow("half, no extra") << 50.0 << false << 3.0 << 100.0 * std::cbrt(0.5) << "150";
        // volumeMax follows the multiplier even with extra off: 100 × cbrt(10) is about 215.44,
        // rounded up to 216, while the target stays at 100.
        QTest::newRow("full is exactly 100") << 100.0 << false << 10.0 << 100.0 << "216";
        QTest::newRow("full with x10") << 100.0 << true << 10.0 << 215.44346900318837 << "216";
        QTest::newRow("zero with extra is zero") << 0.0 << true << 10.0 << 0.0 << "216";
        // 100 × cbrt(3) is about 144.2, which would round up to 145, yet the expected maximum is
        // 150: smaller multipliers do not lower it below that.
        QTest::newRow("x3 keeps 150") << 100.0 << true << 3.0 << 100.0 * std::cbrt(3.0) << "150";
        // The largest multiplier that fits at full volume: cbrt(1000) is 10, so the target lands
        // on 1000 exactly. targetAboveCeiling covers the other side.
        QTest::newRow("x1000 reaches the ceiling") << 100.0 << true << 1000.0 << 1000.0 << "1000";
    }
    void volumePlans()
    {
        QFETCH(double, base);
        QFETCH(bool, extra);
        QFETCH(double, multiplier);
        QFETCH(double, target);
        QFETCH(QString, volumeMax);
        const VolumePlan plan = planVolume(base, extra, multiplier);
        // Compared within 1e-9 because cube roots reached by different steps may differ in their
        // last bits.
        QVERIFY2(std::abs(plan.target - target) < 1e-9, qPrintable(formatVideoNumber(plan.target)));
        QCOMPARE(plan.volumeMax, volumeMax);
        // The target may pass the maximum by no more than the tolerance, otherwise the plan would
        // ask for a volume above its own limit.
        QVERIFY(plan.target - plan.volumeMax.toDouble() <= kVolumeTolerance);
    }

    void halfVolumeReadsAsPublished()
    {
        QCOMPARE(QString::number(planVolume(50, false, 3).target, 'f', 2), QStringLiteral("79.37"));
    }

    void baseVolumeValidation_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << 0.0 << true;
        QTest::newRow("100") << 100.0 << true;
        QTest::newRow("49.9") << 49.9 << true;
        QTest::newRow("100.5") << 100.5 << false;
        QTest::newRow("negative") << -0.1 << false;
        // Comparisons with NaN are false, so a check written as "below 0 or above 100" would let
        // it through. This row guards against that.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }
    void baseVolumeValidation()
    {
        QFETCH(double, volume);
        QFETCH(bool, valid);
        // Both outcomes are checked: an invalid volume that is accepted fails at QVERIFY(valid),
        // and a valid one that is refused fails in the handler.
        try {
            validateBaseVolume(volume);
            QVERIFY(valid);
        } catch (const VideoRangeError &e) {
            QVERIFY(!valid);
            QCOMPARE(e.argumentName(), QStringLiteral("volume"));
            QCOMPARE(e.text(), QStringLiteral("Must be between 0.0 and 100.0."));
        }
    }

    void multiplierValidation_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -3.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    }
    void multiplierValidation()
    {
        QFETCH(double, multiplier);
        try {
            planVolume(50, true, multiplier);
            // Reached only if nothing was thrown. An exception of a type other than
            // VideoArgumentError is not caught here and fails the test as well.
            QFAIL("an unusable multiplier was accepted");
        } catch (const VideoArgumentError &e) {
            QCOMPARE(e.argumentName(), QStringLiteral("multiplier"));
            QCOMPARE(e.text(), QStringLiteral("Must be a positive, finite number."));
        }
    }

    void targetAboveCeiling()
    {
        try {
            // 100 × cbrt(1500) is about 1144.7, above the ceiling of 1000. The multiplier is
            // positive and finite, so this is a range error, not the argument error of
            // multiplierValidation.
            planVolume(100, true, 1500);
            QFAIL("a target above 1000 was accepted");
        } catch (const VideoRangeError &e) {
            QCOMPARE(e.argumentName(), QStringLiteral("multiplier"));
            QCOMPARE(e.text(), QStringLiteral("Must not exceed 1000× because mpv volume-max is 1000.0."));
        }
    }

    void readBackAnswers_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("number") << true << "216.000000" << QString();
        QTest::newRow("missing") << false << QString() << "libmpv returned invalid volume-max value: \"null\".";
        QTest::newRow("not a number") << true << "loud" << "libmpv returned invalid volume-max value: \"loud\".";
        // "inf" can be read as a floating-point number, so a check that the text parses is not
        // enough; the value has to be finite too.
        QTest::newRow("not finite") << true << "inf" << "libmpv returned invalid volume-max value: \"inf\".";
    }
    void readBackAnswers()
    {
        QFETCH(bool, present);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        // An absent answer is kept apart from an empty text: nullopt is what the message shows as
        // "null".
        const std::optional<QString> read = present ? std::optional<QString>(answer) : std::nullopt;
        try {
            // For the bad answers the parser has to throw before the comparison. If one is
            // accepted, this line or the next fails, because those rows carry a message.
            QCOMPARE(parseMpvNumber(QStringLiteral("volume-max"), read), 216.0);
            QVERIFY(message.isEmpty());
        } catch (const VideoStateError &e) {
            QCOMPARE(e.text(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestVideoControllerTexts)
#include "tst_video_controller_texts.moc"
