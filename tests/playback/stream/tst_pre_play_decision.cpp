/*
 * Checks the decision made before a video plays, where four JSON answers become either permission
 * or one block reason with its message. The first table covers the integer reader on its own: key
 * spellings, number forms and the fallback. The second runs the whole path, from the answers
 * through PrePlayAnswers::read to decidePrePlay. Rows in which several answers would block show
 * which reason comes first.
 */
#include "playback/stream/pre_play_decision.h"

#include <QJsonDocument>
#include <QTest>

// Lets a test table column carry the optional reason through Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<PrePlayBlockReason>)

namespace {
// Text that is not a JSON object gives an empty object, so a typing error in a row would act like
// an answer with no keys.
QJsonObject json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}
} // namespace

class TestPrePlayDecision : public QObject
{
    Q_OBJECT

private slots:
    // The fallback 7 is not the readable value of any row, so a result of 7 can only mean that the
    // reader gave up.
    void tolerantInt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<qint64>("expected");
        // key names "isLock" then "IsLock", fallback 7
        QTest::newRow("integer") << R"({"isLock": 1})" << qint64(1);
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, so the value has to stay 64
        // bits wide.
        QTest::newRow("integer beyond 32 bits") << R"({"isLock": 4294967297})" << qint64(4294967297);
        QTest::newRow("text beyond 32 bits") << R"({"isLock": "-4294967297"})" << qint64(-4294967297);
        QTest::newRow("string padded") << R"({"isLock": " 1 "})" << qint64(1);
        QTest::newRow("string not a number") << R"({"isLock": "yes"})" << qint64(7);
        // A fraction in text is unusable, while the real number 1.9 in the next row is truncated
        // to 1.
        QTest::newRow("string with fraction") << R"({"isLock": "1.5"})" << qint64(7);
        QTest::newRow("real truncated") << R"({"isLock": 1.9})" << qint64(1);
        // Rounding down would give -2, so the expected -1 fixes truncation toward zero.
        QTest::newRow("negative real truncated toward zero") << R"({"isLock": -1.9})" << qint64(-1);
        // 1e30 is far beyond the 64-bit limit of about 9.2e18. Casting such a double is undefined
        // in C++, so the range has to be checked before the cast.
        QTest::newRow("huge number") << R"({"isLock": 1e30})" << qint64(7);
        // A JSON true is not taken as 1, although many conversions would do so.
        QTest::newRow("flag") << R"({"isLock": true})" << qint64(7);
        QTest::newRow("absent") << R"({})" << qint64(7);
        QTest::newRow("second key when first absent") << R"({"IsLock": 1})" << qint64(1);
        // A null under the first key counts as absent, so the second key is read.
        QTest::newRow("second key when first null") << R"({"isLock": null, "IsLock": "1"})" << qint64(1);
        QTest::newRow("first key wins when present") << R"({"isLock": 0, "IsLock": 1})" << qint64(0);
        // The second key is tried only when the first is absent or null. Here "x" is present but
        // unreadable, so the result is the fallback 7 and not the 1 beside it.
        QTest::newRow("first key present but unusable") << R"({"isLock": "x", "IsLock": 1})" << qint64(7);
    }
    void tolerantInt()
    {
        QFETCH(QString, answer);
        QFETCH(qint64, expected);
        QCOMPARE(readTolerantInt(json(answer), "isLock", "IsLock", 7), expected);
    }

    void decision_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("pause");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<QString>("views");
        QTest::addColumn<std::optional<PrePlayBlockReason>>("reason");
        QTest::addColumn<QString>("message");
        using R = PrePlayBlockReason;
        // The messages are compared whole, so a change of wording in the decision needs the same
        // change here.
        const QString locked = "Tài khoản đã bị khóa. Liên hệ hỗ trợ để được mở lại.";
        const QString paused = "Khóa học đang tạm dừng cập nhật nội dung. Vui lòng quay lại sau.";
        const QString notEnrolled = "Bạn chưa đăng ký khóa học này hoặc không có quyền xem.";
        const QString notInCourse = "Video không thuộc khóa học. Vui lòng chọn lại từ danh sách bài.";
        const QString unverified = "Không xác thực được video. Thử lại sau.";
        const QString noViews = "Bạn đã hết lượt xem khóa học này.";
        const std::optional<R> allowed;

        QTest::newRow("allowed") << R"({"isLock":0})" << R"({"Pause":0})" << R"({"result":1})" << R"({"Views":3})"
                                 << allowed << QString();
        // Empty status and pause answers do not block: a missing lock or pause flag counts as not
        // set. Numbers sent as text are accepted too.
        QTest::newRow("views as text") << "{}" << "{}" << R"({"result":"1"})" << R"({"Views":"3"})" << allowed
                                       << QString();
        QTest::newRow("lower-case views key") << "{}" << "{}" << R"({"Result":1})" << R"({"views":2})" << allowed
                                              << QString();
        // All four answers would block here, and the account lock is the one reported. Its padded
        // text " 1 " reads as 1.
        QTest::newRow("locked wins over everything")
            << R"({"isLock":" 1 "})" << R"({"Pause":1})" << R"({"result":0})" << R"({"Views":0})"
            << std::optional<R>(R::accountLocked) << locked;
        QTest::newRow("IsLock alone") << R"({"IsLock":1})" << "{}" << R"({"result":1})" << R"({"Views":1})"
                                      << std::optional<R>(R::accountLocked) << locked;
        // Unreadable lock text falls back to "not locked", so the account is let through.
        QTest::newRow("lock yes is not locked") << R"({"isLock":"yes"})" << "{}" << R"({"result":1})"
                                                << R"({"Views":1})" << allowed << QString();
        // The missing result alone would give invalidVideo, so the pause has to be tested before
        // the result.
        QTest::newRow("paused before missing result") << "{}" << R"({"pause":1})" << "{}" << R"({"Views":1})"
                                                      << std::optional<R>(R::coursePaused) << paused;
        QTest::newRow("not enrolled") << "{}" << "{}" << R"({"result":0})" << R"({"Views":1})"
                                      << std::optional<R>(R::notEnrolled) << notEnrolled;
        // Results 2 and 3 share the reason invalidVideo and differ only in the message, which is
        // why the message has a column of its own.
        QTest::newRow("not in course") << "{}" << "{}" << R"({"result":2})" << R"({"Views":1})"
                                       << std::optional<R>(R::invalidVideo) << notInCourse;
        QTest::newRow("result missing") << "{}" << "{}" << "{}" << R"({"Views":1})"
                                        << std::optional<R>(R::invalidVideo) << unverified;
        QTest::newRow("result 3") << "{}" << "{}" << R"({"result":3})" << R"({"Views":1})"
                                  << std::optional<R>(R::invalidVideo) << unverified;
        // 1.9 truncates to 1, the one result that lets the video play.
        QTest::newRow("result 1.9 truncated") << "{}" << "{}" << R"({"result":1.9})" << R"({"Views":1})" << allowed
                                              << QString();
        QTest::newRow("views zero") << "{}" << "{}" << R"({"result":1})" << R"({"Views":0})"
                                    << std::optional<R>(R::zeroViews) << noViews;
        // Missing views block, unlike a missing lock or pause flag: playback needs a positive
        // number here.
        QTest::newRow("views absent") << "{}" << "{}" << R"({"result":1})" << "{}"
                                      << std::optional<R>(R::zeroViews) << noViews;
        // A negative count blocks as well, so the rule is "not above zero" and not "equal to
        // zero".
        QTest::newRow("views negative") << "{}" << "{}" << R"({"result":1})" << R"({"Views":-4})"
                                        << std::optional<R>(R::zeroViews) << noViews;
    }
    void decision()
    {
        QFETCH(QString, status);
        QFETCH(QString, pause);
        QFETCH(QString, validity);
        QFETCH(QString, views);
        QFETCH(std::optional<PrePlayBlockReason>, reason);
        QFETCH(QString, message);
        const auto answers = PrePlayAnswers::read(json(status), json(pause),
                                                  json(validity), json(views));
        const PrePlayDecision decision = decidePrePlay(answers);
        QCOMPARE(decision.allowed, !reason.has_value());
        QCOMPARE(decision.reason, reason);
        QCOMPARE(decision.message.value_or(QString()), message);
        // value_or above turns a missing message into empty text. This line tells the two apart:
        // an allowed video has no message at all, and a blocked one has a message.
        QCOMPARE(decision.message.has_value(), reason.has_value());
    }
};

QTEST_GUILESS_MAIN(TestPrePlayDecision)
#include "tst_pre_play_decision.moc"
