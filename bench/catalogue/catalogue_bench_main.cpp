// Decoding and building the course records of large answers: one course of 5,000 videos in
// 200 lessons (with documents), and a list of 300 courses. Prints the median and worst of the
// runs in milliseconds of thread CPU time, plus the peak resident size of the process.
#include "courses/catalogue/chapter.h"
#include "courses/course_pages/chapter_list_model.h"
#include "courses/catalogue/course_repository.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <ctime>

namespace {

// Synthetic JSON answers are built once in memory, then fed as strings to the repository's static
// decoders, so neither network nor disk input enters the figures. Each workload is a lambda that a
// shared timing helper runs repeatedly, and each adds a size or count to one running total printed
// at the end. The workloads go from parsing alone to records and then to the model or page form,
// so the difference between neighbouring figures shows what each layer adds.
QString contentAnswer()
{
    QJsonArray chapters;
    // Runs on across lessons and chapters, so part ids stay unique: 20 × 10 × 25 gives V0 to
    // V4999.
    int video = 0;
    for (int c = 0; c < 20; ++c) {
        QJsonArray lessons;
        for (int l = 0; l < 10; ++l) {
            const QString lessonId = QStringLiteral("L%1_%2").arg(c).arg(l);
            QJsonArray parts;
            // Every third part carries View as a string and the others as a number, so the decoder
            // meets both JSON types.
            for (int p = 0; p < 25; ++p, ++video)
                parts.append(QJsonObject{{"Part", QStringLiteral("V%1").arg(video)}, {"IDCourses", "KH01"},
                                         {"IDLesson", lessonId},
                                         {"PartName", QStringLiteral("Bài giảng số %1: Lập trình hướng đối tượng").arg(video)},
                                         {"Duration", "12:34"}, {"View", video % 3 == 0 ? QJsonValue("1") : QJsonValue(2)}});
            QJsonArray resources;
            for (int r = 0; r < 2; ++r)
                resources.append(QJsonObject{{"ID", QStringLiteral("R%1_%2").arg(lessonId).arg(r)},
                                             {"Name", "Tài liệu tham khảo"},
                                             {"Link", "https://zxrstudy.example/tai-lieu/x.pdf"},
                                             {"Downloaded", r}});
            lessons.append(QJsonObject{{"IDLesson", lessonId}, {"IDChapter", QString::number(c)},
                                       {"Title", QStringLiteral("Bài %1 – Cấu trúc dữ liệu").arg(l)},
                                       {"lstPart", parts}, {"Resources", resources}, {"Duration", "5 giờ"}});
        }
        // IDChapter is a number here but a string inside the lessons: chapter 3 is 3 here and "3"
        // there.
        chapters.append(QJsonObject{{"IDChapter", c}, {"IDCourses", "KH01"}, {"Name", QStringLiteral("Chương %1").arg(c)},
                                    {"Describes", "Mô tả chương"}, {"lstLesson", lessons}, {"Duration", "50 giờ"}});
    }
    return QString::fromUtf8(QJsonDocument(chapters).toJson(QJsonDocument::Compact));
}

// Mixes strings and numbers among the count fields and pads LinkAvatar and Views with spaces, so
// the records are decoded from uneven input.
QString listAnswer()
{
    QJsonArray courses;
    for (int i = 0; i < 300; ++i)
        courses.append(QJsonObject{{"IDCourses", QStringLiteral("KH%1").arg(i)},
                                   {"Name", QStringLiteral("Khóa học số %1: Tiếng Anh giao tiếp cho người đi làm").arg(i)},
                                   {"Describes", "Mô tả khóa học khá dài để giống câu trả lời thật của dịch vụ."},
                                   {"LinkAvatar", QStringLiteral(" uploads/courses/KH%1.png ").arg(i)},
                                   {"TrainerName", "Cô Lan"}, {"VideoWatched", "12"}, {"TotalVideo", 40},
                                   {"Ratio", 30.5}, {"Pause", 0}, {"Duration", "24"}, {"View", 10}, {"Views", "4 "}});
    return QString::fromUtf8(QJsonDocument(courses).toJson(QJsonDocument::Compact));
}

// Needs runs of at least 1, since the median and worst are read from the list unchecked. Work that
// `work` hands to other threads is not counted.
template<class F>
void measure(const char *label, int runs, F work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        // Thread CPU time: the figure stays meaningful on a machine shared with other work.
        timespec start{}, end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        work();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        // The nanosecond difference may be negative and still sums correctly: 1.9 s to 2.1 s gives
        // 1000 - 800 = 200 ms.
        times.append((end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Sorting puts the worst run last; for an even count the median is the upper middle one, index
    // 15 of 30.
    std::printf("%-44s median %7.2f ms  worst %7.2f ms  (%d runs)\n", label, times[times.size() / 2], times.last(), runs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString content = contentAnswer();
    const QString list = listAnswer();
    // Sizes are taken after conversion to UTF-8, because QString counts UTF-16 units and the
    // accented letters need several bytes.
    std::printf("course answer %lld KB, list answer %lld KB\n", qlonglong(content.toUtf8().size() / 1024),
                qlonglong(list.toUtf8().size() / 1024));
    // Printing this total at the end keeps the results in use, so the measured work can't be
    // dropped as dead code.
    int sink = 0;
    measure("course of 5000 videos: JSON parse only", 30, [&] {
        // Includes the UTF-8 conversion as well as the parse.
        sink += QJsonDocument::fromJson(content.toUtf8()).array().size();
    });
    measure("course of 5000 videos / 200 lessons: records", 30, [&] {
        const QList<Chapter> chapters = CourseRepository::decodeCourseContent(content);
        sink += chapters.size();
    });
    measure("course of 5000 videos: records + chapter model", 30, [&] {
        // A new model each run, so its construction and destruction are timed too.
        ChapterListModel model;
        model.setChapters(CourseRepository::decodeCourseContent(content));
        sink += model.count();
    });
    measure("list of 300 courses: records", 100, [&] {
        sink += CourseRepository::decodeCourseList(list, QStringLiteral("https://zxrstudy.example/")).size();
    });
    measure("list of 300 courses: records + page form", 100, [&] {
        for (const CourseItem &c : CourseRepository::decodeCourseList(list, QStringLiteral("https://zxrstudy.example/")))
            sink += c.toVariantMap().size();
    });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes; the peak covers the whole process, including building
    // the inputs.
    std::printf("peak RSS %ld MB (sink %d)\n", usage.ru_maxrss / 1024, sink);
    return 0;
}
