#include "backend/json_decode.h"

#include <QJsonArray>

#include <limits>
#include <QtTest>

class TestJsonDecode : public QObject
{
    Q_OBJECT

private slots:
    void decodesObjectsFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << R"({"ID":"SUCCESS"})" << "ID" << "SUCCESS";
        QTest::newRow("blanks around") << "  \n{\"a\":\"b\"}\t " << "a" << "b";
        QTest::newRow("garbage before the brace") << "Notice: x in y.php\n{\"a\":\"b\"}" << "a" << "b";
        QTest::newRow("byte order mark") << QStringLiteral("\uFEFF{\"a\":\"ư\"}") << "a" << "ư";
    }

    void decodesObjectsFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(decodeJsonObject(text).value(key).toString(), value);
    }

    void failsWithItsMessage_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent") << QVariant() << "Expected JSON object, got null";
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "Expected JSON object, got null";
        QTest::newRow("blanks") << QVariant(QStringLiteral("  \n\t ")) << "Expected JSON object, got empty string";
        QTest::newRow("empty") << QVariant(QString()) << "Expected JSON object, got empty string";
        QTest::newRow("array text") << QVariant(QStringLiteral("[1,2]")) << "Expected JSON object string, got decoded QJsonArray";
        QTest::newRow("garbage then array") << QVariant(QStringLiteral("xx [{\"a\":1}] {")) << "";
        QTest::newRow("number text") << QVariant(QStringLiteral("42")) << "Expected JSON object string, got decoded qlonglong";
        QTest::newRow("string text") << QVariant(QStringLiteral("\"hi\"")) << "Expected JSON object string, got decoded QString";
        QTest::newRow("true text") << QVariant(QStringLiteral("true")) << "Expected JSON object string, got decoded bool";
        QTest::newRow("an integer") << QVariant(7) << "Expected JSON object, got int";
        QTest::newRow("a list") << QVariant(QVariantList{1}) << "Expected JSON object, got QVariantList";
    }

    void failsWithItsMessage()
    {
        QFETCH(QVariant, input);
        QFETCH(QString, message);
        try {
            decodeJsonObject(input);
            QFAIL("decoded");
        } catch (const JsonFormatError &error) {
            if (message.isEmpty()) // a parse failure: the parser's own message
                QVERIFY(error.text().startsWith(QStringLiteral("FormatException")));
            else
                QCOMPARE(error.text(), message);
        }
    }

    void takesMapsAsTheyAre()
    {
        QCOMPARE(decodeJsonObject(QVariant(QVariantMap{{"IsLock", 1}})).value(QStringLiteral("IsLock")).toInt(), 1);
        QCOMPARE(decodeJsonObject(QJsonValue(QJsonObject{{"a", "b"}})).value(QStringLiteral("a")).toString(), QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, decodeJsonObject(QJsonValue(QJsonArray{})));
    }

    void parseErrorsPropagate()
    {
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, decodeJsonObject(QStringLiteral("{\"a\":")));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, decodeJsonObject(QStringLiteral("<html>502</html>")));
    }

    void readIntIsTolerant_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("hexTexts");
        QTest::addColumn<qint64>("expected");
        const qint64 f = -1; // the fallback
        QTest::newRow("integer") << QJsonValue(12) << false << qint64(12);
        QTest::newRow("negative") << QJsonValue(-3) << false << qint64(-3);
        QTest::newRow("integer beyond 32 bits unchanged") << QJsonValue(qint64(4294967297)) << false << qint64(4294967297);
        QTest::newRow("largest integer") << QJsonValue(std::numeric_limits<qint64>::max()) << false
                                         << std::numeric_limits<qint64>::max();
        QTest::newRow("fraction truncates") << QJsonValue(3.9) << false << qint64(3);
        QTest::newRow("negative fraction toward zero") << QJsonValue(-3.9) << false << qint64(-3);
        QTest::newRow("whole real beyond 32 bits") << QJsonValue(1e12) << false << qint64(1000000000000);
        QTest::newRow("real beyond 64 bits") << QJsonValue(1e30) << false << f;
        QTest::newRow("text with blanks") << QJsonValue(QStringLiteral(" 7 ")) << false << qint64(7);
        QTest::newRow("signed text") << QJsonValue(QStringLiteral("+5")) << false << qint64(5);
        QTest::newRow("negative text") << QJsonValue(QStringLiteral("-5")) << false << qint64(-5);
        QTest::newRow("text beyond 32 bits unchanged") << QJsonValue(QStringLiteral("99999999999")) << false << qint64(99999999999);
        QTest::newRow("most negative text") << QJsonValue(QStringLiteral("-9223372036854775808")) << false
                                            << std::numeric_limits<qint64>::min();
        QTest::newRow("text beyond 64 bits") << QJsonValue(QStringLiteral("9223372036854775808")) << false << f;
        QTest::newRow("fraction text") << QJsonValue(QStringLiteral("3.9")) << false << f;
        QTest::newRow("hex text, decimal only") << QJsonValue(QStringLiteral("0x10")) << false << f;
        QTest::newRow("hex text") << QJsonValue(QStringLiteral("0x10")) << true << qint64(16);
        QTest::newRow("negative hex text") << QJsonValue(QStringLiteral(" -0X1f ")) << true << qint64(-31);
        QTest::newRow("bare 0x") << QJsonValue(QStringLiteral("0x")) << true << f;
        QTest::newRow("sign inside") << QJsonValue(QStringLiteral("0x-1")) << true << f;
        QTest::newRow("non-ASCII digits") << QJsonValue(QStringLiteral("\u0661\u0662")) << false << f;
        QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << false << f;
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << false << f;
        QTest::newRow("flag") << QJsonValue(true) << false << f;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << f;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << f;
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << false << f;
    }

    void readIntIsTolerant()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, hexTexts);
        QFETCH(qint64, expected);
        QCOMPARE(readInt(value, -1, hexTexts ? IntegerTexts::decimalOrHex : IntegerTexts::decimal), expected);
    }

    void clampedIntHoldsHugeValuesAtTheEnds()
    {
        QCOMPARE(readClampedInt(QJsonValue(qint64(5000000000)), 0), std::numeric_limits<int>::max());
        QCOMPARE(readClampedInt(QJsonValue(-1e30), 0), std::numeric_limits<int>::min());
        QCOMPARE(readClampedInt(QJsonValue(42.7), 0), 42);
        QCOMPARE(readClampedInt(QJsonValue(QStringLiteral("x")), 9), 9);
    }

    // The text form of a number is its plain decimal text: ids and names sent as numbers must
    // read as the digits the service meant, never as "1e+06".
    void flags_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("whenFallbackTrue");
        QTest::addColumn<bool>("whenFallbackFalse");
        QTest::newRow("true") << QJsonValue(true) << true << true;
        QTest::newRow("false") << QJsonValue(false) << false << false;
        QTest::newRow("int 0") << QJsonValue(0) << false << false;
        QTest::newRow("int -3") << QJsonValue(-3) << true << true;
        QTest::newRow("real 0") << QJsonValue(0.0) << false << false;
        QTest::newRow("real 0.5") << QJsonValue(0.5) << true << true;
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << true << true;
        QTest::newRow("text Yes padded") << QJsonValue(QStringLiteral(" Yes ")) << true << true;
        QTest::newRow("text TRUE") << QJsonValue(QStringLiteral("TRUE")) << true << true;
        QTest::newRow("text 1") << QJsonValue(QStringLiteral("1")) << true << true;
        QTest::newRow("text no") << QJsonValue(QStringLiteral("no")) << false << false;
        QTest::newRow("text False") << QJsonValue(QStringLiteral("False")) << false << false;
        QTest::newRow("text 0") << QJsonValue(QStringLiteral(" 0")) << false << false;
        QTest::newRow("text maybe") << QJsonValue(QStringLiteral("maybe")) << true << false;
        QTest::newRow("text 2") << QJsonValue(QStringLiteral("2")) << true << false;
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << true << false;
        QTest::newRow("list") << QJsonValue(QJsonArray{1, 2}) << true << false;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << true << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true << false;
    }
    void flags()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, whenFallbackTrue);
        QFETCH(bool, whenFallbackFalse);
        QCOMPARE(readFlag(value, true), whenFallbackTrue);
        QCOMPARE(readFlag(value, false), whenFallbackFalse);
    }

    void reals_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << QJsonValue(10) << true << 10.0;
        QTest::newRow("real") << QJsonValue(2.5) << true << 2.5;
        QTest::newRow("text padded") << QJsonValue(QStringLiteral(" 2.5 ")) << true << 2.5;
        QTest::newRow("text with exponent") << QJsonValue(QStringLiteral("1e3")) << true << 1000.0;
        QTest::newRow("text letters") << QJsonValue(QStringLiteral("loud")) << false << 0.0;
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << false << 0.0;
        QTest::newRow("flag") << QJsonValue(true) << false << 0.0;
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << false << 0.0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << 0.0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << 0.0;
    }
    void reals()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, read);
        QFETCH(double, expected);
        const std::optional<double> real = readReal(value);
        QCOMPARE(real.has_value(), read);
        if (real)
            QCOMPARE(*real, expected);
    }

    void textReaders_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::newRow("text kept untrimmed") << QJsonValue(QStringLiteral(" a ")) << true << " a ";
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << true << "";
        QTest::newRow("integer") << QJsonValue(12) << true << "12";
        QTest::newRow("integer beyond 53 bits") << QJsonValue(qint64(9007199254740993)) << true << "9007199254740993";
        QTest::newRow("fraction") << QJsonValue(2.5) << true << "2.5";
        QTest::newRow("whole real") << QJsonValue(1e6) << true << "1000000";
        QTest::newRow("whole real written 3.0") << parseJsonValue(QStringLiteral("3.0")) << true << "3";
        QTest::newRow("exponent in the answer") << parseJsonValue(QStringLiteral("1E+6")) << true << "1000000";
        QTest::newRow("real beyond 64 bits") << QJsonValue(1e20) << true << "100000000000000000000";
        QTest::newRow("small real") << QJsonValue(1e-7) << true << "0.0000001";
        QTest::newRow("negative real") << QJsonValue(-0.25) << true << "-0.25";
        QTest::newRow("flag") << QJsonValue(false) << true << "false";
        QTest::newRow("list") << QJsonValue(QJsonArray{1, "a"}) << true << R"([1,"a"])";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << "";
    }

    void textReaders()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(QString, text);
        QCOMPARE(readText(value), text);
        QCOMPARE(jsonTextForm(value), text);
        QCOMPARE(readOptionalText(value).has_value(), present);
        if (present)
            QCOMPARE(*readOptionalText(value), text);
    }

    void firstPresentKeyWins()
    {
        const QJsonObject o{{"IDCourses", QJsonValue::Null}, {"id", 9}, {"Id", 3}};
        QCOMPARE(readText(readFirst(o, {"IDCourses", "id", "Id"})), QStringLiteral("9"));
        QVERIFY(readFirst(o, {"missing", "IDCourses"}).isUndefined());
    }

    void scalarsParseAtTheTop()
    {
        QCOMPARE(parseJsonValue(QStringLiteral("42")).toInteger(), 42);
        QCOMPARE(parseJsonValue(QStringLiteral("\"x\"")).toString(), QStringLiteral("x"));
        QVERIFY(parseJsonValue(QStringLiteral("[1]")).isArray());
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJsonValue(QStringLiteral("1 2")));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJsonValue(QStringLiteral("nope")));
    }

    void aliasFallsBackOnlyWhenFirstIsMissingOrNull()
    {
        const QJsonObject both{{"isLock", 0}, {"IsLock", 1}};
        QCOMPARE(readInt(readAlias(both, "isLock", "IsLock"), -1), 0);
        const QJsonObject nullFirst{{"isLock", QJsonValue::Null}, {"IsLock", 1}};
        QCOMPARE(readInt(readAlias(nullFirst, "isLock", "IsLock"), -1), 1);
        const QJsonObject onlySecond{{"Id", "SUCCESS"}};
        QCOMPARE(readText(readAlias(onlySecond, "ID", "Id")), QStringLiteral("SUCCESS"));
        QVERIFY(readAlias(QJsonObject{}, "ID", "Id").isUndefined());
    }
};

QTEST_GUILESS_MAIN(TestJsonDecode)
#include "tst_json_decode.moc"
