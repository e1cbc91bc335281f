/*
 * Tests the text rules that lead from the web service's answers to a playable stream. In turn they
 * read the play token, refuse unusable player pages, pull the stream token and file name out of a
 * page, build the playlist address and sign a request. Each rule gets literal input and returns a
 * value, so the tables need no network and share no state beyond the constants. Many rows sit on
 * either side of a limit or hold two competing matches, to fix lengths and precedence.
 */
#include "playback/stream/stream_page_rules.h"

#include <QTest>

// Needed so that the optional values can be stored in test table columns and fetched again.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<PlayerPageRefusal>)

namespace {
const QString kNotLoggedIn = "token-video-one failed (not logged into web session).";
const QString kTokenForbidden = "Không có quyền lấy token phát (403 Forbidden). Phiên web hết hạn — đăng nhập lại.";
const QString kPageForbidden =
    "Không có quyền mở trang phát video (403). Token/phiên có thể đã hết hạn — thử lại hoặc đăng nhập lại.";
// Of the two messages for a kicked session, this one is expected when the page mentions a login on
// another device. The next one is expected when it only mentions sneaky use of the account.
const QString kKickedHere = "Tài khoản đã đăng nhập trên thiết bị khác. Đăng nhập lại trên máy này để tiếp tục xem.";
const QString kKickedDefault = "Tài khoản của bạn đã bị login trên thiết bị khác. Vui lòng kiểm tra lại";
const QString kMobile = "Máy chủ chặn phát trên luồng mobile (Mobile Mode website). Cần device binding native hoặc "
                        "xem trên PC / tài khoản được cấp Mobile Mode.";
// 32 hex digits in mixed case, so the extraction rows also prove that capitals are accepted. The
// second token differs, which shows which of two paths was matched.
const QString kHex = "0123456789abcdefABCDEF0123456789";
const QString kHex2 = "fedcba9876543210fedcba9876543210";
} // namespace

class TestStreamPageRules : public QObject
{
    Q_OBJECT

private slots:
    void playToken_data()
    {
        // A row expects either a token and an empty failure, or no token and a failure text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<QString>("failure");
        using T = std::optional<QString>;
        QTest::newRow("plain") << 200 << "abcdef123456" << T("abcdef123456") << QString();
        QTest::newRow("blanks around") << 200 << "  abcdef123456\n" << T("abcdef123456") << QString();
        QTest::newRow("double quotes") << 200 << "\"abcdef123456\"" << T("abcdef123456") << QString();
        // Blanks are trimmed again once the quotes are gone, which leaves the 12 characters of the
        // token.
        QTest::newRow("single quotes, blanks inside") << 200 << "' abcdef123456 '" << T("abcdef123456") << QString();
        // Quotes are removed only as a matching pair. A mismatched pair stays, and the 14
        // characters pass as the token.
        QTest::newRow("mismatched quotes kept") << 200 << "\"abcdef123456'" << T("\"abcdef123456'") << QString();
        // Tokens of 8 to 256 characters are accepted. This row and the next three test both ends
        // and one step beyond each.
        QTest::newRow("exactly 8") << 200 << "12345678" << T("12345678") << QString();
        QTest::newRow("256 characters") << 200 << QString(256, u'a') << T(QString(256, u'a')) << QString();
        QTest::newRow("257 characters: a page, not a token") << 200 << QString(257, u'a') << T() << kNotLoggedIn;
        QTest::newRow("7 characters") << 200 << "1234567" << T() << kNotLoggedIn;
        QTest::newRow("three letters in single quotes") << 200 << "'abc'" << T() << kNotLoggedIn;
        // The page is 24 characters long, within the limits, so length alone would accept it and
        // its content has to be looked at.
        QTest::newRow("html page") << 200 << "<html>abcdefghijk</html>" << T() << kNotLoggedIn;
        // Blanks are trimmed only at the ends. One left inside makes the text unusable as a token.
        QTest::newRow("space inside") << 200 << "abcd efgh ijkl" << T() << kNotLoggedIn;
        QTest::newRow("zero") << 200 << " 0 " << T() << kNotLoggedIn;
        QTest::newRow("empty") << 200 << "" << T() << kNotLoggedIn;
        // The body would be a good token, but the status decides first: a redirect counts as not
        // logged in.
        QTest::newRow("302") << 302 << "abcdef123456" << T() << kNotLoggedIn;
        // 403 gets its own message, even though the body looks like a token.
        QTest::newRow("403") << 403 << "abcdef123456" << T() << kTokenForbidden;
    }
    void playToken()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(std::optional<QString>, token);
        QFETCH(QString, failure);
        const PlayTokenOutcome outcome = readPlayTokenAnswer(status, body);
        QCOMPARE(outcome.token, token);
        QCOMPARE(outcome.failure, failure);
    }

    void pageChecks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<std::optional<PlayerPageRefusal>>("refusal");
        using K = PlayerPageRefusal::Kind;
        using R = std::optional<PlayerPageRefusal>;
        const QString padding(600, u'x');
        // This page has only 59 characters and passes, so a short page is not refused for its
        // length alone.
        QTest::newRow("fine") << 200 << "<html>stream/" + kHex + "/a.m3u8</html>" << R();
        // The status is enough for a refusal here, as the body holds none of the phrases.
        QTest::newRow("status 403") << 403 << "ok" << R({K::webSession, kPageForbidden});
        // The phrase is matched whatever its case, unlike the sneaky use phrase further down.
        QTest::newRow("permission in capitals") << 200 << "You do not have PERMISSION TO ACCESS this"
                                                << R({K::webSession, kPageForbidden});
        QTest::newRow("403 forbidden text") << 200 << "<h1>403 Forbidden</h1>" << R({K::webSession, kPageForbidden});
        // Both checks match this page. The expected webSession kind fixes that the forbidden check
        // runs before the kicked one.
        QTest::newRow("forbidden wins over kicked")
            << 200 << "403 forbidden lén lút dùng tài khoản" << R({K::webSession, kPageForbidden});
        QTest::newRow("sneaky use alone") << 200 << "Bạn lén lút dùng tài khoản" << R({K::sessionKicked, kKickedDefault});
        // The kind stays the same as in the row above, but the mention of another device changes
        // the message.
        QTest::newRow("sneaky use and elsewhere")
            << 200 << "lén lút dùng tài khoản, đăng nhập trên thiết bị khác" << R({K::sessionKicked, kKickedHere});
        // This check is case-sensitive: with a capital L the phrase is not recognised and the page
        // passes.
        QTest::newRow("sneaky use capitalised is not check 2") << 200 << "Lén lút dùng tài khoản" << R();
        QTest::newRow("elsewhere") << 200 << "Bạn đã đăng nhập trên thiết bị khác" << R({K::sessionKicked, kKickedHere});
        QTest::newRow("mobile") << 200 << "Bản mobile đang được phát triển" << R({K::webSession, kMobile});
        // "/security" has 9 characters, so 490 more make 499. The page is refused only below 500
        // characters, and the next row, at exactly 500, passes.
        QTest::newRow("security 499") << 200 << "/security" + QString(490, u'y')
                                      << R({K::webSession, "Play page redirected to security"});
        QTest::newRow("security 500") << 200 << "/security" + QString(491, u'y') << R();
        // The padding brings the page to 609 characters, where a mention of "/security" no longer
        // matters.
        QTest::newRow("security long page") << 200 << "/security" + padding << R();
    }
    void pageChecks()
    {
        QFETCH(int, status);
        QFETCH(QString, page);
        QFETCH(std::optional<PlayerPageRefusal>, refusal);
        QCOMPARE(checkPlayerPage(status, page), refusal);
    }

    void extraction_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<std::optional<QString>>("tokenTwo");
        QTest::addColumn<std::optional<QString>>("idVideoPlay");
        using T = std::optional<QString>;
        QTest::newRow("nothing") << "<html>no stream here</html>" << T() << T();
        // The name ends before the extension, so "lesson_01.m3u8" yields "lesson_01".
        QTest::newRow("full playlist path")
            << "<source src=\"/khoa-hoc/stream/" + kHex + "/lesson_01.m3u8\">" << T(kHex) << T("lesson_01");
        // The earlier path has no file name and fits only the short pattern. The full pattern is
        // searched through the whole page first, so the later path supplies both values.
        QTest::newRow("first pattern beats earlier second-pattern match")
            << "/khoa-hoc/stream/" + kHex2 + "/ then /khoa-hoc/stream/" + kHex + "/x.m3u8" << T(kHex) << T("x");
        // A name without the extension is accepted when no full playlist path exists. The quote
        // ends it, and hyphens and underscores belong to it.
        QTest::newRow("bare file name")
            << "var s='/khoa-hoc/stream/" + kHex + "/bai-2_part';" << T(kHex) << T("bai-2_part");
        // Without the "/khoa-hoc" prefix the token is still found, but no name is taken, so a
        // token does not imply a name.
        QTest::newRow("only the short pattern") << "cdn/stream/" + kHex + "/x" << T(kHex) << T();
        // One digit short of 32, so neither pattern may match. The next row has the right length
        // but letters outside the hex range.
        QTest::newRow("31 digits") << "/khoa-hoc/stream/" + kHex.left(31) + "/a.m3u8" << T() << T();
        QTest::newRow("not hex") << "/khoa-hoc/stream/" + QString(32, u'g') + "/a.m3u8" << T() << T();
        // A name cannot run across a quote, so the first path never reaches its ".m3u8". The
        // second is a complete playlist path and wins, although it comes later.
        QTest::newRow("quote ends the name")
            << "/khoa-hoc/stream/" + kHex + "/a\".m3u8 and /khoa-hoc/stream/" + kHex2 + "/b.m3u8" << T(kHex2)
            << T("b");
    }
    void extraction()
    {
        QFETCH(QString, page);
        QFETCH(std::optional<QString>, tokenTwo);
        QFETCH(std::optional<QString>, idVideoPlay);
        // The two values are extracted by separate calls on the same page, so the rows with two
        // paths also check that both calls settle on the same one.
        QCOMPARE(extractTokenTwo(page), tokenTwo);
        QCOMPARE(extractIdVideoPlay(page), idVideoPlay);
    }

    void playlist_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("url");
        using T = std::optional<QString>;
        // All trailing slashes of the root are dropped, which avoids "//khoa-hoc" in the result.
        QTest::newRow("appends extension") << "http://h:1//" << kHex << "abc" << T("http://h:1/khoa-hoc/stream/" + kHex + "/abc.m3u8");
        // Token and name are trimmed before use, and a name that already ends in ".m3u8" does not
        // get the extension twice.
        QTest::newRow("keeps extension") << "http://h" << " " + kHex + " " << " abc.m3u8 "
                                         << T("http://h/khoa-hoc/stream/" + kHex + "/abc.m3u8");
        // A name of blanks only is empty after trimming. The result is then no address at all, not
        // one with a gap in it.
        QTest::newRow("empty name") << "http://h" << kHex << "   " << T();
        QTest::newRow("empty token") << "http://h" << "" << "abc" << T();
    }
    void playlist()
    {
        QFETCH(QString, root);
        QFETCH(QString, token);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, url);
        QCOMPARE(playlistUrl(root, token, name), url);
    }

    // Expected values computed independently with `openssl dgst -sha256 -hmac <key>`.
    void signature_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("idUser");
        QTest::addColumn<QString>("courseId");
        QTest::addColumn<QString>("videoId");
        QTest::addColumn<QString>("playToken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef" << "101"
                                  << "c-7" << "v-42" << "AbCdEf123456"
                                  << "8916c2ae61b59ee6c4745a76844741374e2549648e3870149fec1893815a408f";
        // An empty user id still produces a signature. The accented letter makes the result depend
        // on how the text is turned into bytes, which the ASCII row cannot show.
        QTest::newRow("no session, non-ASCII")
            << "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100" << "" << "khóa" << "video 1"
            << "tok12345" << "466c18402bfda7ff338bf27fedaf81b657140f1a8538f8bf97ed0149a38cc265";
    }
    void signature()
    {
        QFETCH(QString, key);
        QFETCH(QString, idUser);
        QFETCH(QString, courseId);
        QFETCH(QString, videoId);
        QFETCH(QString, playToken);
        QFETCH(QString, expected);
        // The comparison is exact: the 32-byte digest has to come back as 64 lower-case hex
        // digits, so capitals would fail.
        QCOMPARE(tkxSignature(key, idUser, courseId, videoId, playToken), expected);
    }
};

QTEST_GUILESS_MAIN(TestStreamPageRules)
#include "tst_stream_page_rules.moc"
