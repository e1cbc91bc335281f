// The accounts and the catalogue the fake service starts with. The test accounts are always
// present; --demo adds a demo account and one more course. The catalogue deliberately mixes the
// answer forms the real service uses (key aliases, numbers as texts, odd links).
#include "fake_state.h"

namespace {

// Fills FakeData with the courses and accounts the service starts with. loadCatalogue is the
// entry: it replaces the course list with what the course builders return, then adds the accounts,
// which refer to those courses by id. The builders work from the inside out: a video is finished
// before it is copied into a lesson, the lesson into a chapter and the chapter into the course,
// since a later change to the local would not reach the copy. Counts, ratios and most durations
// are written by hand, so they must be changed together with the content.
QJsonObject banner(const QString &id, QJsonValue start, QJsonValue end, const QString &label,
                   const QString &url, const QString &style, const QString &position)
{
    QJsonObject object{{"id", id}, {"startSeconds", start}, {"endSeconds", end}, {"label", label}, {"url", url}};
    // The test is for null, not for empty: QString() leaves the key out, while "" would be sent as
    // an empty text. Start and end are QJsonValue so that a time can also be given as a text.
    if (!style.isNull())
        object.insert(QStringLiteral("style"), style);
    if (!position.isNull())
        object.insert(QStringLiteral("position"), position);
    return object;
}

// Every style and position once, in staggered windows inside the 60-second test stream, plus the
// odd forms a client has to cope with.
QJsonArray fullOverlaySet()
{
    // Shared by most of the banners below, so that a differing address stands out as a case of its
    // own.
    const QString doc = QStringLiteral("https://zxrstudy.example/tai-lieu/giao-trinh-c1.pdf");
    // The windows overlap on purpose of coverage: at second 15 the banners ov-pin-bl, ov-glass-br,
    // ov-pill-tl and ov-glass-tr are all open, each in its own place. The odd entries are a label
    // with markup characters, style and position in capitals with spaces around the style, a start
    // given as the text "10", a start before zero, a missing style and position, unknown values
    // for both, a window from 20 to 20 that has no length, links that are not absolute web
    // addresses, and a bare number instead of an object.
    return QJsonArray{
        banner("ov-pin-bl", 8, 30, "Ghi chú <bài 1> & \"mẹo\" nhỏ", doc, "pin", "bottom-left"),
        banner("ov-pill-tc", 2, 12, "Tải giáo trình chương 1", doc, "pill", "top-center"),
        banner("ov-glass-br", 5, 20, "Bài tập thực hành: biến và hằng", doc, " GLASS ", "BOTTOM-RIGHT"),
        banner("ov-pill-tl", "10", 16, "Slide bài giảng (PDF)", doc, "pill", "top-left"),
        banner("ov-glass-tr", 14, 24, "Tài liệu tham khảo thêm", doc, "glass", "top-right"),
        banner("ov-pin-ml", 18, 28, "Mã nguồn ví dụ", doc, "pin", "middle-left"),
        banner("ov-pill-mc", 22, 30, "Câu hỏi ôn tập", "javascript:alert(1)", "pill", "middle-center"),
        banner("ov-glass-mr", 26, 36, "Đáp án bài tập", "/tai-lieu/dap-an.pdf", "glass", "middle-right"),
        banner("ov-pin-bc", 32, 44, "Tổng kết bài học", doc, "pin", "bottom-center"),
        banner("ov-default", -3, 4, "Chào mừng bạn đến với khóa học", doc, QString(), QString()),
        banner("ov-bad-style", 40, 50, "Kiểu lạ thành pill", doc, "neon", "center"),
        banner("ov-empty-window", 20, 20, "Không bao giờ hiện", doc, "pill", "top-center"),
        QJsonValue(42),
    };
}

// The catalogue pairs "short" media with the duration 01:00 and "long" with 10:00. Nothing here
// enforces that, so keep the two arguments in step.
FakeVideo video(const QString &id, const QString &name, const QString &duration, const QString &media,
                const QString &playForm, int viewState = 0)
{
    FakeVideo v;
    v.id = id;
    v.name = name;
    v.duration = duration;
    v.media = media;
    // The play id is derived from the video id, so V1111 becomes "vp-v1111". Two ids that differ
    // only in case would end up with the same play id.
    v.idVideoPlay = QStringLiteral("vp-") + id.toLower();
    v.playKeyForm = playForm;
    v.viewState = viewState;
    return v;
}

// A document carries two addresses: link is sent with the course content, endpointLink is what the
// resources route answers after filling in {web}. An empty endpointLink makes that route answer an
// empty link. downloaded keeps its JSON type, so 0, 1, "1" and true reach the client as written.
FakeResource resource(const QString &id, const QString &name, const QString &link, const QString &endpointLink, QJsonValue downloaded)
{
    // Filled by position, so the arguments have to follow the order of the fields in FakeResource.
    return FakeResource{id, name, link, endpointLink, downloaded};
}

FakeCourse cppCourse()
{
    FakeCourse c;
    c.id = QStringLiteral("KH01");
    c.name = QStringLiteral("Lập trình C++ cơ bản");
    c.describes = QStringLiteral("Từ biến, vòng lặp đến hàm và lớp: nền tảng lập trình C++ hiện đại.");
    c.avatar = QStringLiteral("/uploads/courses/KH01.png");
    c.trainer = QStringLiteral("Trần Thị Bình");
    // Matches the content below: five videos in three lessons, and 3 of 5 watched is the ratio of
    // 60. None of it is calculated.
    c.videoWatched = 3;
    c.totalVideo = 5;
    c.ratio = 60;
    c.durationHours = 12;
    c.viewsGranted = 10;
    c.viewsLeftDefault = 7;
    c.keyForm = QStringLiteral("upper");

    // The first two videos differ in the case of the play key, "idVideoPlay" against
    // "IdVideoPlay"; the next lesson adds the forms "m3u8" and "none".
    FakeVideo intro = video("V1111", "Giới thiệu khóa học", "01:00", "short", "idVideoPlay", 2);
    // Has to be set before intro is copied into the lesson, or the course would carry a video
    // without banners.
    intro.overlays = fullOverlaySet();
    // The duration is the sum of its videos, 01:00 and 10:00. With the 02:00 of the second lesson
    // it makes the 13 minutes written on the chapter.
    FakeLesson l111{QStringLiteral("L111"), QStringLiteral("Bài 1: Cài đặt môi trường"), QStringLiteral("11:00"),
                    {intro, video("V1112", "Cài đặt trình biên dịch", "10:00", "long", "IdVideoPlay", 1)},
                    {resource("R1", "Giáo trình chương 1 (PDF)", "https://zxrstudy.example/tai-lieu/giao-trinh-c1.pdf", "{web}/tai-lieu/R1.pdf", 0),
                     resource("R2", "Bài tập thực hành", "javascript:alert('zxr')", "", "1"),
                     resource("R3", "Tài liệu tham khảo", "https://zxrstudy.example/tai-lieu/tham-khao.pdf", "", 1)}};
    FakeVideo bare = video("V1122", "Chuỗi ký tự", "01:00", "short", "none");
    FakeLesson l112{QStringLiteral("L112"), QStringLiteral("Bài 2: Biến và kiểu dữ liệu"), QStringLiteral("02:00"),
                    {video("V1121", "Biến, hằng và kiểu số", "01:00", "short", "m3u8"), bare},
                    {resource("R4", "Slide bài 2", "ftp://zxrstudy.example/slide-bai-2.pdf", "{web}/tai-lieu/R4.pdf", QJsonValue(true))}};
    FakeChapter c11{QStringLiteral("C11"), QStringLiteral("Chương 1: Làm quen với C++"),
                    QStringLiteral("Cài đặt, biên dịch và chạy chương trình đầu tiên"), QStringLiteral("13 phút"), {l111, l112}};

    FakeVideo bareName = video("V1211", "Câu lệnh if", "01:00", "short", "none");
    // Set before the video is copied into its lesson. It shares the play form "none" with V1122,
    // so this flag is what sets the two apart.
    bareName.pageBareName = true;
    FakeLesson l121{QStringLiteral("L121"), QStringLiteral("Bài 3: Câu lệnh if và switch"), QStringLiteral("01:00"), {bareName}, {}};
    // A lesson without videos or documents: the detail route answers it with an empty lstPart
    // array and an empty object for Resources.
    FakeLesson l122{QStringLiteral("L122"), QStringLiteral("Bài 4: Vòng lặp (sắp có)"), QString(), {}, {}};
    FakeChapter c12{QStringLiteral("C12"), QStringLiteral("Chương 2: Điều khiển luồng"),
                    QStringLiteral("Rẽ nhánh và vòng lặp"), QStringLiteral("1 phút"), {l121, l122}};
    c.chapters = {c11, c12};
    return c;
}

FakeCourse englishCourse()
{
    FakeCourse c;
    // Digits only, because the "lower" form below sends the id as a number.
    c.id = QStringLiteral("202");
    c.name = QStringLiteral("Tiếng Anh giao tiếp cho người đi làm");
    c.describes = QStringLiteral("Hội thoại công sở, email và thuyết trình bằng tiếng Anh.");
    // Spaces at both ends and no leading slash: a client has to trim the text and resolve it
    // against the web root before it names the cover of course 202.
    c.avatar = QStringLiteral("  uploads/courses/202.png ");
    c.trainer = QString();
    c.videoWatched = 1;
    c.totalVideo = 2;
    // Not the 50 that 1 of 2 videos would give, so a client that works out the percentage itself
    // shows a different figure from one that uses the answer.
    c.ratio = 45;
    c.durationHours = 8;
    c.viewsGranted = 20;
    c.viewsLeftDefault = 12;
    c.keyForm = QStringLiteral("lower");
    FakeVideo first = video("2111", "Chào hỏi và giới thiệu bản thân", "01:00", "short", "idVideoPlay", 1);
    // Only this video gets the numeric id form; the other one in the same lesson keeps its id as a
    // text.
    first.idAsNumber = true;
    first.overlays = QJsonArray{banner("en-1", 3, 15, "Từ vựng chủ đề chào hỏi", "https://zxrstudy.example/tai-lieu/tu-vung.pdf", "glass", "top-right")};
    FakeLesson l211{QStringLiteral("L211"), QStringLiteral("Bài 1: Chào hỏi"), QStringLiteral("11:00"),
                    {first, video("2112", "Hội thoại nơi công sở", "10:00", "long", "idVideoPlay")},
                    {resource("R21", "Từ vựng chủ đề 1", "https://zxrstudy.example/tai-lieu/tu-vung.pdf", "{web}/tai-lieu/R21.pdf", 0)}};
    c.chapters = {FakeChapter{QStringLiteral("C21"), QStringLiteral("Chủ đề 1: Giao tiếp hằng ngày"), QStringLiteral("Chào hỏi, làm quen"),
                              QStringLiteral("11 phút"), {l211}}};
    return c;
}

FakeCourse pausedCourse()
{
    FakeCourse c;
    c.id = QStringLiteral("KH03");
    c.name = QStringLiteral("Thiết kế đồ họa với Photoshop");
    c.describes = QStringLiteral("Chỉnh sửa ảnh, ghép ảnh và thiết kế ấn phẩm.");
    c.avatar = QStringLiteral("/uploads/courses/KH03.png");
    c.trainer = QStringLiteral("Đỗ Quang Huy");
    // videoWatched and ratio are not set here and keep the defaults of FakeCourse.
    c.totalVideo = 1;
    c.durationHours = 6;
    c.viewsGranted = 15;
    c.viewsLeftDefault = 15;
    // Shows up as Pause in the course list. The detail route does not look at it, so the chapters
    // are still answered.
    c.paused = true;
    c.keyForm = QStringLiteral("upper");
    FakeLesson l311{QStringLiteral("L311"), QStringLiteral("Bài 1: Làm quen giao diện"), QStringLiteral("01:00"),
                    {video("V3111", "Các công cụ cơ bản", "01:00", "short", "idVideoPlay")}, {}};
    c.chapters = {FakeChapter{QStringLiteral("C31"), QStringLiteral("Phần 1: Khởi động"), QString(), QStringLiteral("1 phút"), {l311}}};
    return c;
}

FakeCourse zeroViewsCourse()
{
    FakeCourse c;
    c.id = QStringLiteral("KH04");
    c.name = QStringLiteral("Kỹ năng thuyết trình ấn tượng");
    c.describes = QStringLiteral("Chuẩn bị, luyện tập và trình bày trước đám đông.");
    // The cover route takes the file name as a course id, and no course has this one, so the
    // picture is answered with 404.
    c.avatar = QStringLiteral("/uploads/courses/khong-co-anh.png");
    c.trainer = QStringLiteral("Vũ Thị Lan");
    c.videoWatched = 1;
    c.totalVideo = 1;
    c.ratio = 100;
    c.durationHours = 3;
    c.viewsGranted = 5;
    // None of the 5 granted views is left by default, while the content still lists its video as
    // usual.
    c.viewsLeftDefault = 0;
    c.keyForm = QStringLiteral("upper");
    FakeLesson l411{QStringLiteral("L411"), QStringLiteral("Bài 1: Mở đầu bài nói"), QStringLiteral("01:00"),
                    {video("V4111", "Ba cách mở đầu", "01:00", "short", "idVideoPlay", 2)}, {}};
    c.chapters = {FakeChapter{QStringLiteral("C41"), QStringLiteral("Phần 1: Chuẩn bị"), QString(), QStringLiteral("1 phút"), {l411}}};
    return c;
}

FakeCourse demoExtraCourse()
{
    FakeCourse c;
    c.id = QStringLiteral("KH05");
    c.name = QStringLiteral("Luyện thi IELTS 6.5+ cấp tốc");
    c.describes = QStringLiteral("Chiến lược làm bài bốn kỹ năng, đề luyện có chữa chi tiết.");
    c.avatar = QStringLiteral("/uploads/courses/KH05.png");
    c.trainer = QStringLiteral("Hoàng Mai Anh");
    // Has to equal the number of skills below, as the loop makes one video for each.
    c.totalVideo = 4;
    c.durationHours = 30;
    c.viewsGranted = 40;
    c.viewsLeftDefault = 38;
    c.keyForm = QStringLiteral("upper");
    QList<FakeLesson> lessons;
    const QStringList skills{QStringLiteral("Nghe"), QStringLiteral("Nói"), QStringLiteral("Đọc"), QStringLiteral("Viết")};
    for (int i = 0; i < skills.size(); ++i) {
        const QString n = QString::number(i + 1);
        // Odd indexes get the long stream: V511 and V513 last 01:00, V512 and V514 last 10:00.
        // That adds up to the 22 minutes written on the chapter, so a new skill changes that text
        // too.
        FakeVideo v = video("V51" + n, "Chiến lược kỹ năng " + skills[i], i % 2 ? "10:00" : "01:00", i % 2 ? "long" : "short", "idVideoPlay");
        // One lesson for each video, so the lesson takes over the duration of its video.
        lessons.append(FakeLesson{"L51" + n, "Bài " + n + ": Kỹ năng " + skills[i], v.duration, {v},
                                  {resource("R5" + n, "Đề luyện " + skills[i], "https://zxrstudy.example/tai-lieu/ielts-" + n + ".pdf", "{web}/tai-lieu/R5" + n + ".pdf", 0)}});
    }
    c.chapters = {FakeChapter{QStringLiteral("C51"), QStringLiteral("Phần 1: Bốn kỹ năng"), QString(), QStringLiteral("22 phút"), lessons}};
    return c;
}

// Derives the mail address from the user name and the group links from the id. Flags such as
// locked keep their defaults, and the caller changes them on the returned value.
FakeAccount account(const QString &idUser, const QString &userName, const QString &password, const QString &name, QStringList courses)
{
    FakeAccount a;
    a.idUser = idUser;
    a.userName = userName;
    a.password = password;
    a.name = name;
    a.email = userName + QStringLiteral("@zxrstudy.example");
    a.messengerGroupUrl = QStringLiteral("https://m.me/j/zxrstudy-") + idUser;
    a.zaloGroupUrl = QStringLiteral("https://zalo.me/g/zxr") + idUser;
    a.courseIds = std::move(courses);
    // The random part is drawn anew on each call, so the cookie of an account cannot be written
    // down in advance; the id in front keeps the accounts apart.
    a.idCookie = QStringLiteral("ck") + idUser + FakeState::randomHex(6);
    return a;
}

} // namespace

// data.demo has to be set before the call. The course list is replaced as a whole, while accounts
// are only inserted: this function does not remove entries already there.
void loadCatalogue(FakeData &data)
{
    data.courses = {cppCourse(), englishCourse(), pausedCourse(), zeroViewsCourse()};
    // The ids must match those set in the builders. The course list silently drops an id that has
    // no course.
    const QStringList all{QStringLiteral("KH01"), QStringLiteral("202"), QStringLiteral("KH03"), QStringLiteral("KH04")};

    FakeAccount first = account(QStringLiteral("101"), QStringLiteral("hocvien1"), QStringLiteral("matkhau123"), QStringLiteral("Nguyễn Văn An"), all);
    FakeAccount second = account(QStringLiteral("102"), QStringLiteral("hocvien2"), QStringLiteral("matkhau456"), QStringLiteral("Lê Thị Hồng Nhung"),
                                 {QStringLiteral("KH01"), QStringLiteral("202")});
    // The second account covers other cases than the first: only two of the courses, the flag for
    // answers as texts and no Messenger group link.
    second.answersAsTexts = true;
    second.messengerGroupUrl.clear();
    FakeAccount locked = account(QStringLiteral("103"), QStringLiteral("khoa"), QStringLiteral("matkhau789"), QStringLiteral("Phạm Minh Khoa"), {QStringLiteral("KH01")});
    locked.locked = true;

    if (data.demo) {
        data.courses.append(demoExtraCourse());
        // Changes the local account, so it has to come before the loop at the end copies it into
        // data. The course itself is added just above, so the id has something to refer to.
        first.courseIds.append(QStringLiteral("KH05"));
        FakeAccount demo = account(QStringLiteral("104"), QStringLiteral("demo"), QStringLiteral("demo1234"), QStringLiteral("Học viên Demo"),
                                   all + QStringList{QStringLiteral("KH05")});
        // Inserted here because the account exists only inside this branch; the other three are
        // inserted whether demo is set or not.
        data.accounts.insert(demo.idUser, demo);
    }
    for (const FakeAccount &a : {first, second, locked})
        data.accounts.insert(a.idUser, a);
}
