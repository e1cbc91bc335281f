/*
 * Fills five list models through the controllers that own them, with states set by hand and no
 * service behind them, then checks what the models answer. filled() builds a holder by name and
 * returns its model with a function that takes rows away; the first test puts each through the
 * same wrong indexes and roles, before and after the rows shrink. The second test moves the
 * controllers between states and reads the loading flags.
 */
#include "courses/catalogue/course_item.h"
#include "courses/catalogue/course_repository.h"
#include "courses/course_pages/chapter_list_model.h"
#include "courses/course_pages/course_content_controller.h"
#include "courses/course_pages/course_contents_list_model.h"
#include "courses/course_pages/lesson_list_model.h"
#include "courses/dashboard/course_list_controller.h"
#include "courses/dashboard/course_list_model.h"
#include "courses/find/course_find_controller.h"

#include <QAbstractItemModelTester>
#include <QStringListModel>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

CourseItem course(const QString &id, const QString &name)
{
    CourseItem c;
    c.id = id;
    c.name = name;
    return c;
}

// Goes through the repository's own decoder, so the chapters are built the way a service answer
// would be.
QList<Chapter> chapters(const char *json)
{
    return CourseRepository::decodeCourseContent(QString::fromUtf8(json));
}

// The chapters get poorer on purpose: c1 has two lessons with parts, c2 one lesson without parts,
// c3 no lessons at all. Row counts and search texts below depend on these names.
const char *kThreeChapters = R"([
    {"IDChapter": "c1", "Name": "Một", "lstLesson": [{"IDLesson": "l1", "Title": "Giới thiệu",
        "lstPart": [{"Part": "v1", "PartName": "Mở đầu"}], "Resources": [{"ID": "d1", "Name": "Đề cương"}]},
        {"IDLesson": "l2", "Title": "Hàm số", "lstPart": [{"Part": "v2", "PartName": "Đạo hàm"}]}]},
    {"IDChapter": "c2", "Name": "Hai", "lstLesson": [{"IDLesson": "l3", "Title": "Ôn tập"}]},
    {"IDChapter": "c3", "Name": "Ba"}
])";

// A list model filled through its own holder, and how to take rows away from it the way the page
// does (nothing when its rows never change).
struct Filled
{
    // Owns everything else here: `model` and the pointers captured by `shrink` are valid only
    // while the holder lives.
    std::unique_ptr<QObject> holder;
    AbstractListModel *model = nullptr;
    std::function<void()> shrink;
};

// An unknown name leaves `model` null, which the caller checks. Moving the result is harmless,
// since the holder stays at the same place on the heap.
Filled filled(const QString &which)
{
    Filled f;
    if (which == u"courses") {
        // A null service will do, because only setState is called and nothing is loaded.
        auto *controller = new CourseListController(std::shared_ptr<CourseService>());
        f.holder.reset(controller);
        const QList<CourseItem> three{course("A", "Một"), course("B", "Hai"), course("C", "Ba")};
        controller->setState(CourseListLoaded{three, {}, CourseFindIndexStatus::idle, std::nullopt});
        f.model = controller->courses();
        f.shrink = [controller, three] {
            controller->setState(CourseListLoaded{three.mid(0, 1), {}, CourseFindIndexStatus::idle, std::nullopt});
        };
    } else if (which == u"chapters" || which == u"lessons" || which == u"contents") {
        auto *controller = new CourseContentController;
        f.holder.reset(controller);
        controller->setState(CourseContentLoaded{chapters(kThreeChapters)});
        if (which == u"chapters") {
            f.model = controller->chapterModel();
        } else if (which == u"lessons") {
            // The lesson model is not reached directly: the chapter model hands it out as the
            // value of a role, here for c1 with its two lessons. `shrink` stays empty for it.
            f.model = controller->chapterModel()->data(controller->chapterModel()->index(0), ChapterListModel::LessonsRole)
                          .value<LessonListModel *>();
        } else {
            // A child of the controller, so the holder deletes it too.
            auto *contents = new CourseContentsListModel(controller);
            contents->setController(controller);
            f.model = contents;
            f.shrink = [contents] { contents->setFilter(QStringLiteral("ôn tập")); };
        }
        // mid(2) keeps only c3, so three rows become one.
        if (which == u"chapters")
            f.shrink = [controller] { controller->setState(CourseContentLoaded{chapters(kThreeChapters).mid(2)}); };
    } else if (which == u"find results") {
        auto *controller = new CourseFindController;
        f.holder.reset(controller);
        controller->feed(course("A", "Một"), CourseContentLoaded{chapters(kThreeChapters)});
        // "h" occurs in several names, among them "Hai", "Giới thiệu" and "Hàm số". The longer
        // query "hàm" fits only "Hàm số" and "Đạo hàm", so the results shrink.
        controller->setQuery(QStringLiteral("h"));
        f.model = controller->results();
        f.shrink = [controller] { controller->setQuery(QStringLiteral("hàm")); };
    }
    return f;
}

} // namespace

// The list models a page shows, each through the holder that fills it: whatever index a view
// hands them (one of another model, one left over from rows that went away, another column) or
// whatever role it asks for, they answer nothing rather than read past their rows.
class TstListModels : public QObject
{
    Q_OBJECT

private slots:
    void answersOnlyForItsRows_data()
    {
        QTest::addColumn<QString>("which");
        for (const char *which : {"courses", "chapters", "lessons", "contents", "find results"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }
    void answersOnlyForItsRows()
    {
        QFETCH(QString, which);
        Filled f = filled(which);
        AbstractListModel *model = f.model;
        QVERIFY(model);
        // Stays attached for the whole test, so it also checks the signals the model sends while
        // its rows go away.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model->rowCount() > 1);
        const QList<int> roles = model->roleNames().keys();
        QVERIFY(!roles.isEmpty());

        // Row 0 of this model is a valid number in the tested one too, so only a check of the
        // index's model can refuse it. Its last row, 5, also lies past the end of the three
        // courses.
        QStringListModel other({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w"),
                                QStringLiteral("v"), QStringLiteral("u")});
        // A plain index, not a persistent one: it keeps its old row number when rows are removed,
        // which is what the end of the test needs.
        const QModelIndex last = model->index(model->rowCount() - 1);
        for (int role : roles) {
            QVERIFY(!model->data(other.index(0), role).isValid());
            QVERIFY(!model->data(other.index(other.rowCount() - 1), role).isValid());
            QVERIFY(!model->data(QModelIndex(), role).isValid());
        }
        QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
        // A row of a flat list has no children; repeating the full count here would make it look
        // like an endless tree.
        QCOMPARE(model->rowCount(model->index(0)), 0);

        if (!f.shrink)
            return;
        const int before = model->rowCount();
        f.shrink();
        QVERIFY(model->rowCount() < before);
        // A view may still hold a plain index to a row that is gone.
        QVERIFY(last.row() >= model->rowCount());
        for (int role : roles)
            QVERIFY(!model->data(last, role).isValid());
    }

    void loadingFollowsTheHolder_data()
    {
        QTest::addColumn<int>("state"); // index into the states below
        QTest::addColumn<bool>("loading");
        QTest::newRow("initial") << 0 << false;
        QTest::newRow("loading") << 1 << true;
        QTest::newRow("loaded") << 2 << false;
        QTest::newRow("error") << 3 << false;
    }
    void loadingFollowsTheHolder()
    {
        QFETCH(int, state);
        QFETCH(bool, loading);
        // Both lists follow the order of the data rows, 0 to 3, since `state` picks from each of
        // them.
        const QList<CourseContentState> contentStates{
            CourseContentInitial{},
            CourseContentLoading{},
            CourseContentLoaded{chapters(kThreeChapters)},
            CourseContentError{QStringLiteral("Hết thời gian"), false},
        };
        const QList<CourseListState> listStates{
            CourseListInitial{},
            CourseListLoading{},
            CourseListLoaded{{course("A", "Một")}, {}, CourseFindIndexStatus::idle, std::nullopt},
            CourseListError{QStringLiteral("Lỗi mạng")},
        };
        // From another state first, so the flag has to change to be right.
        CourseContentController content;
        // The modulo wraps the last state round to the first. Row 0 goes from loading to initial,
        // so the flag has to drop; row 1 goes from loaded to loading, so it has to rise.
        content.setState(contentStates[(state + 1) % 4]);
        CourseContentsListModel contents;
        // Attached between the two states, so the contents model has to follow a change and not
        // just read the state once.
        contents.setController(&content);
        content.setState(contentStates[state]);
        QCOMPARE(content.chapterModel()->loading(), loading);
        QCOMPARE(contents.loading(), loading);

        CourseListController list{std::shared_ptr<CourseService>()};
        list.setState(listStates[(state + 1) % 4]);
        list.setState(listStates[state]);
        QCOMPARE(list.courses()->loading(), loading);
    }
};

QTEST_GUILESS_MAIN(TstListModels)
#include "tst_list_models.moc"
