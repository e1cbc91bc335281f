#include "backend/json_decode.h"

#include <QJsonArray>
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
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << QJsonValue(12) << 12;
        QTest::newRow("negative") << QJsonValue(-3) << -3;
        QTest::newRow("fraction truncates") << QJsonValue(3.9) << 3;
        QTest::newRow("negative fraction toward zero") << QJsonValue(-3.9) << -3;
        QTest::newRow("text with blanks") << QJsonValue(QStringLiteral(" 7 ")) << 7;
        QTest::newRow("signed text") << QJsonValue(QStringLiteral("+5")) << 5;
        QTest::newRow("negative text") << QJsonValue(QStringLiteral("-5")) << -5;
        QTest::newRow("fraction text") << QJsonValue(QStringLiteral("3.9")) << -1;
        QTest::newRow("hex text") << QJsonValue(QStringLiteral("0x10")) << -1;
        QTest::newRow("word") << QJsonValue(QStringLiteral("abc")) << -1;
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << -1;
        QTest::newRow("too large text") << QJsonValue(QStringLiteral("99999999999")) << -1;
        QTest::newRow("too large number") << QJsonValue(1e12) << -1;
        QTest::newRow("flag") << QJsonValue(true) << -1;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -1;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << -1;
        QTest::newRow("list") << QJsonValue(QJsonArray{1}) << -1;
    }

    void readIntIsTolerant()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QCOMPARE(readInt(value, -1), expected);
    }

    void textReaders_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("text");
        QTest::newRow("text kept untrimmed") << QJsonValue(QStringLiteral(" a ")) << true << " a ";
        QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << true << "";
        QTest::newRow("integer") << QJsonValue(12) << true << "12";
        QTest::newRow("fraction") << QJsonValue(2.5) << true << "2.5";
        QTest::newRow("flag") << QJsonValue(false) << true << "false";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << "";
    }

    void textReaders()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(QString, text);
        QCOMPARE(readText(value), text);
        QCOMPARE(readOptionalText(value).has_value(), present);
        if (present)
            QCOMPARE(*readOptionalText(value), text);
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
