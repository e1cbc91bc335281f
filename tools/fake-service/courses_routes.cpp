// Courses: the owned-course list, course content (chapters, lessons, videos, documents), document
// links, cover pictures and the documents themselves.
#include "domain_routes.h"
#include "fake_state.h"
#include "route_helpers.h"

#include <QCryptographicHash>
#include <QtEndian>

using namespace fake;

namespace {

// Answers the course requests of the fake service and makes the pictures and documents they lead
// to on the fly. The list, detail and resource handlers look up the account and its courses inside
// withData and build the JSON there, so no pointer into FakeData outlives the lambda. A course's
// keyForm picks the key names of its list entry and its documents, while each video chooses its
// own id form. Covers and PDFs are drawn from the requested name alone and read no files.
QString api(const char *path)
{
    return QString::fromLatin1(kApi) + QLatin1String(path);
}

QJsonObject courseItem(const FakeCourse &c, const QString &idUser)
{
    // The count of views left is asked per user, so two owners of one course can get different
    // answers; the other values are the same for both.
    const int left = c.viewsLeftFor(idUser);
    // Only the exact text "lower" selects this form; any other keyForm gets the upper-case one.
    // The id goes through toInt(), which gives 0 for a text such as "KH01", so a course in this
    // form needs an id made of digits. Course 202 with 12 views left is answered with id 202,
    // Duration 8.4, Ratio "45" and views "12 ", trailing space included.
    if (c.keyForm == QLatin1String("lower")) {
        // The older answer form: lower-case aliases, numbers as texts, id as a number.
        return QJsonObject{{"IDCourses", QJsonValue::Null}, {"id", c.id.toInt()}, {"name", c.name},
                           {"Describe", c.describes}, {"LinkAvatar", c.avatar}, {"TrainerName", QJsonValue::Null},
                           {"VideoWatched", QString::number(c.videoWatched)}, {"TotalVideo", QString::number(c.totalVideo)},
                           {"Ratio", QString::number(c.ratio)}, {"Pause", c.paused ? "1" : "0"},
                           {"Duration", double(c.durationHours) + 0.4}, {"view", QString::number(c.viewsGranted)},
                           {"views", QString::number(left) + QLatin1Char(' ')}};
    }
    return QJsonObject{{"IDCourses", c.id}, {"Name", c.name}, {"Describes", c.describes}, {"LinkAvatar", c.avatar},
                       {"TrainerName", c.trainer}, {"VideoWatched", c.videoWatched}, {"TotalVideo", c.totalVideo},
                       {"Ratio", c.ratio}, {"Pause", c.paused ? 1 : 0}, {"Duration", c.durationHours},
                       {"View", c.viewsGranted}, {"Views", left}};
}

QJsonObject videoPart(const FakeCourse &c, const FakeLesson &lesson, const FakeVideo &v)
{
    QJsonObject part{{"IDCourses", c.id}, {"IDLesson", lesson.id}, {"Duration", v.duration}, {"View", v.viewState}};
    // The choice is made per video, not per course, so one lesson can mix both forms: 2111 is sent
    // as the number 2111 under IDVideo, its neighbour 2112 as a text under Part. A video with
    // idAsNumber needs an id of digits.
    if (v.idAsNumber) {
        part.insert(QStringLiteral("IDVideo"), v.id.toInt());
        part.insert(QStringLiteral("VideoName"), v.name);
    } else {
        part.insert(QStringLiteral("Part"), v.id);
        part.insert(QStringLiteral("PartName"), v.name);
    }
    return part;
}

// Sends the stored link as it is, odd schemes included. The endpointLink is left out here; the
// resources route hands that one out.
QJsonObject lessonResource(const FakeCourse &c, const FakeResource &r)
{
    if (c.keyForm == QLatin1String("lower"))
        return QJsonObject{{"id", r.id}, {"name", r.name}, {"link", r.link}, {"downloaded", r.downloaded}};
    return QJsonObject{{"ID", r.id}, {"Name", r.name}, {"Link", r.link}, {"Downloaded", r.downloaded}};
}

QJsonArray courseContent(const FakeCourse &c)
{
    QJsonArray chapters;
    for (const FakeChapter &chapter : c.chapters) {
        QJsonArray lessons;
        for (const FakeLesson &lesson : chapter.lessons) {
            QJsonArray parts;
            for (const FakeVideo &v : lesson.videos)
                parts.append(videoPart(c, lesson, v));
            QJsonObject item{{"IDLesson", lesson.id}, {"IDChapter", chapter.id}, {"Title", lesson.title},
                             {"Duration", lesson.duration}, {"lstPart", parts}};
            // The type of Resources changes with the content: an array when there are documents,
            // an empty object when there are none. lstPart stays an array even without videos.
            if (!lesson.resources.isEmpty()) {
                QJsonArray resources;
                for (const FakeResource &r : lesson.resources)
                    resources.append(lessonResource(c, r));
                item.insert(QStringLiteral("Resources"), resources);
            } else {
                item.insert(QStringLiteral("Resources"), QJsonObject{}); // seen on lessons without documents
            }
            lessons.append(item);
        }
        QJsonObject item{{"IDChapter", chapter.id}, {"IDCourses", c.id}, {"Name", chapter.name},
                         {"Describes", chapter.describes}, {"Duration", chapter.duration}};
        // A chapter without lessons has no lstLesson key at all, rather than an empty array.
        if (!lessons.isEmpty())
            item.insert(QStringLiteral("lstLesson"), lessons);
        chapters.append(item);
    }
    return chapters;
}

// The bitwise CRC-32 that PNG asks for, with the reflected polynomial: it starts from all ones and
// the result is inverted.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        // The subtraction makes a mask: 0 - 1 is all ones and applies the polynomial, 0 - 0 is
        // zero and leaves only the shift.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes one PNG chunk as length, type, data and checksum, with both numbers big-endian. type must
// have at least four characters.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    // The checksum covers the type and the data but not the length, so these two are joined first.
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    char crc[4];
    qToBigEndian(crc32(typed), crc);
    png.append(crc, 4);
}

// A 320x180 cover: a diagonal gradient whose colours come from the name.
QByteArray coverPng(const QString &name)
{
    // The first six bytes of the hash are the two end colours, so the same name gives the same
    // picture every time.
    const QByteArray seed = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    const int width = 320, height = 180;
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the pixels are stored unfiltered. It is
        // the + 1 in the reserved size: 961 bytes for each of 180 rows.
        raw.append(char(0));
        for (int x = 0; x < width; ++x) {
            // Runs from 0 at the top left to 253 at the bottom right, where 498 * 255 / 500 is
            // rounded down.
            const int t = (x + y) * 255 / (width + height);
            for (int channel = 0; channel < 3; ++channel) {
                // char may be signed, so the bytes are read as quint8 to keep the colours within 0
                // to 255.
                const int from = quint8(seed[channel]), to = quint8(seed[channel + 3]);
                // Signed arithmetic lets a channel fall as well as rise: from 200 to 100 at t =
                // 127 gives 200 - 49 = 151.
                raw.append(char(from + (to - from) * t / 255));
            }
        }
    }
    // The bytes start uninitialized, so all 13 have to be set below: two sizes of four bytes, then
    // five single ones.
    QByteArray header(13, Qt::Uninitialized);
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 2;  // RGB
    header[10] = header[11] = header[12] = 0;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4)); // qCompress prefixes the length to a zlib stream
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray tinyPdf(const QString &title)
{
    // Characters outside Latin-1 are lost here. The title only lands in a PDF comment line, so the
    // page itself stays blank.
    const QByteArray text = title.toLatin1();
    return QByteArray("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                      "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                      "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 100]>>endobj\n"
                      "% ") + text + QByteArray("\ntrailer<</Root 1 0 R>>\n%%EOF\n");
}

} // namespace

void installCourseRoutes(httplib::Server &http, FakeState &state)
{
    http.Get(api("/courses/users/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = match(request, 1);
        sendJson(response, state.withData([&](FakeData &data) {
            QJsonArray list;
            const FakeAccount *account = data.accountById(idUser);
            // Walking the catalogue gives the list its order; ids the account holds without a
            // matching course are skipped. An unknown user gets an empty list.
            for (const FakeCourse &c : data.courses)
                if (account && account->courseIds.contains(c.id))
                    list.append(courseItem(c, account->idUser));
            return list;
        }));
    });

    http.Get(api("/courses/detail/([^/]*)/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        // The course comes first in this path, whereas the resources route below has the user
        // first.
        const QString courseId = match(request, 1);
        const QString idUser = match(request, 2);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeAccount *account = data.accountById(idUser);
            const FakeCourse *c = data.course(courseId);
            // Unknown user, unknown course and a course not owned all give the same empty array,
            // so a client cannot tell them apart. Paused courses and used-up views are not checked
            // here.
            if (!account || !c || !account->courseIds.contains(c->id))
                return QJsonArray{};
            return courseContent(*c);
        }));
    });

    http.Get(api("/courses/resources/([^/]*)/([^/]*)/([^/]*)").toStdString(), [&state](const httplib::Request &request, httplib::Response &response) {
        const QString idUser = match(request, 1);
        const QString courseId = match(request, 2);
        const QString resourceId = match(request, 3);
        const QString root = webRoot(request);
        sendJson(response, state.withData([&](FakeData &data) {
            const FakeAccount *account = data.accountById(idUser);
            const FakeCourse *c = data.course(courseId);
            QString link;
            if (account && c && account->courseIds.contains(c->id)) {
                for (const FakeChapter &chapter : c->chapters)
                    for (const FakeLesson &lesson : chapter.lessons)
                        for (const FakeResource &r : lesson.resources)
                            if (r.id == resourceId)
                                link = QString(r.endpointLink).replace(QStringLiteral("{web}"), root);
            }
            // Recorded even when no document matched and the link is empty, so the event shows the
            // request, not its success.
            data.recordEvent(QStringLiteral("document-link"), {{"idUser", idUser}, {"courseId", courseId}, {"resourceId", resourceId}});
            return QJsonObject{{"link", link}};
        }));
    });

    http.Get("/uploads/courses/([^/]+)\\.png", [&state](const httplib::Request &request, httplib::Response &response) {
        const QString courseId = match(request, 1);
        const bool known = state.withData([&](FakeData &data) { return data.course(courseId) != nullptr; });
        if (!known) {
            sendHtml(response, QStringLiteral("<h1>404 Not Found</h1>"), 404);
            return;
        }
        // The colours are seeded with the course id from the path, not with the course's title.
        const QByteArray png = coverPng(courseId);
        response.set_content(png.constData(), size_t(png.size()), "image/png");
    });

    // Any name is answered, without a look at the catalogue; the last path segment, ".pdf"
    // included, becomes the title.
    http.Get("/tai-lieu/([^/]+)", [](const httplib::Request &request, httplib::Response &response) {
        const QByteArray pdf = tinyPdf(match(request, 1));
        response.set_content(pdf.constData(), size_t(pdf.size()), "application/pdf");
    });
}
