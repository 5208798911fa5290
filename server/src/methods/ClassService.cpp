// ClassService.asmx: the classes a student bought, their courses, chapters and lessons, and the
// video id of a lesson.
#include "methods/Services.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// One row per class bought, oldest purchase first. TKCount counts the lessons of the class the
// student has watched, ZJSCount all its lessons; LCourseID, LastLessoinID and LastLessoin are
// left out until the student reaches a first lesson.
Reply getMyClass(const RequestContext& context) {
    auto rows = Json::array();
    const auto studentId = parseId(context.field("Student").value_or(""));
    if (!studentId) return Reply::ofJson(rows);
    auto row = context.db.prepare(R"(
        SELECT sc.RsPercent, c.C_ID, sc.LCourseID, sc.LastLessoinID, c.C_Name, c.ImageUrl, last.L_Name,
               (SELECT COUNT(*) FROM student_lesson sl
                  JOIN lesson l ON l.L_ID = sl.L_ID JOIN chapter ch ON ch.C_ID = l.chapter_id
                  JOIN course co ON co.C_ID = ch.course_id
                 WHERE sl.S_ID = sc.S_ID AND co.class_id = c.C_ID),
               (SELECT COUNT(*) FROM lesson l JOIN chapter ch ON ch.C_ID = l.chapter_id
                  JOIN course co ON co.C_ID = ch.course_id WHERE co.class_id = c.C_ID)
          FROM student_class sc JOIN class c ON c.C_ID = sc.class_id
          LEFT JOIN lesson last ON last.L_ID = sc.LastLessoinID
         WHERE sc.S_ID = ? ORDER BY sc.BoughtAt, c.C_ID)");
    row.bind(1, *studentId);
    while (row.step()) {
        Json entry;
        entry["RsPercent"] = row.text(0);
        entry["C_ID"] = row.text(1);
        if (!row.isNull(2)) entry["LCourseID"] = row.text(2);
        if (!row.isNull(3)) entry["LastLessoinID"] = row.text(3);
        entry["C_Name"] = row.text(4);
        if (!row.isNull(5)) entry["ImageUrl"] = siteAddress(context, row.text(5));
        if (!row.isNull(6)) entry["LastLessoin"] = row.text(6);
        entry["TKCount"] = row.text(7);
        entry["ZJSCount"] = row.text(8);
        rows.push_back(std::move(entry));
    }
    return Reply::ofJson(rows);
}

Reply getMyClassCourse(const RequestContext& context) {
    auto rows = Json::array();
    const auto classId = parseId(context.field("ClassId").value_or(""));
    if (!classId) return Reply::ofJson(rows);
    auto row =
        context.db.prepare("SELECT C_ID, C_Name FROM course WHERE class_id = ? ORDER BY position, C_ID");
    row.bind(1, *classId);
    while (row.step())
        rows.push_back({{"C_ID", row.text(0)}, {"C_Name", row.text(1)}});
    return Reply::ofJson(rows);
}

// The chapters of a course, each with its lessons under "Lesson".
Reply getMyCourseAndLesson(const RequestContext& context) {
    auto rows = Json::array();
    const auto courseId = parseId(context.field("CourseId").value_or(""));
    if (!courseId) return Reply::ofJson(rows);
    auto chapter =
        context.db.prepare("SELECT C_ID, C_Name FROM chapter WHERE course_id = ? ORDER BY position, C_ID");
    chapter.bind(1, *courseId);
    auto lesson =
        context.db.prepare("SELECT L_ID, L_Name FROM lesson WHERE chapter_id = ? ORDER BY position, L_ID");
    while (chapter.step()) {
        auto lessons = Json::array();
        lesson.reset();
        lesson.bind(1, chapter.integer(0));
        while (lesson.step())
            lessons.push_back({{"L_ID", lesson.text(0)}, {"L_Name", lesson.text(1)}});
        rows.push_back(
            {{"C_ID", chapter.text(0)}, {"C_Name", chapter.text(1)}, {"Lesson", std::move(lessons)}});
    }
    return Reply::ofJson(rows);
}

// [{VID}] for a lesson of a course the student bought, which also becomes the student's last
// lesson of that class. Bare text "-1": no such lesson in that course; "-2": the student has not
// bought a class holding the course. A lesson may answer a second recording as a second entry, or
// a bare text of its own while it is being recorded. ClassID is the class or one of the course's chapters,
// depending on the screen that asks; the course and lesson decide.
Reply getLessionIncodeUrl(const RequestContext& context) {
    const auto courseId = parseId(context.param("CourseID"));
    const auto lessonId = parseId(context.param("LessionID"));
    const auto studentId = parseId(context.param("Student"));
    if (!courseId || !lessonId) return Reply::ofText("-1");

    auto lesson = context.db.prepare(R"(
        SELECT l.VID, co.class_id, l.VID2, l.Answer FROM lesson l JOIN chapter ch ON ch.C_ID = l.chapter_id
          JOIN course co ON co.C_ID = ch.course_id WHERE l.L_ID = ? AND co.C_ID = ?)");
    lesson.bind(1, *lessonId).bind(2, *courseId);
    if (!lesson.step()) return Reply::ofText("-1");
    const std::string videoId = lesson.text(0);
    const long long classId = lesson.integer(1);
    const std::optional<std::string> secondVideoId =
        lesson.isNull(2) ? std::nullopt : std::optional<std::string>(lesson.text(2));
    const std::optional<std::string> answer =
        lesson.isNull(3) ? std::nullopt : std::optional<std::string>(lesson.text(3));
    if (!studentId) return Reply::ofText("-2");

    bool bought = false;
    context.db.transaction([&] {
        context.db
            .prepare(
                "UPDATE student_class SET LCourseID = ?, LastLessoinID = ? WHERE S_ID = ? AND class_id = ?")
            .bind(1, *courseId)
            .bind(2, *lessonId)
            .bind(3, *studentId)
            .bind(4, classId)
            .run();
        bought = context.db.changes() > 0;
        if (!bought) return;
        context.db.prepare("INSERT OR IGNORE INTO student_lesson (S_ID, L_ID, WatchedAt) VALUES (?, ?, ?)")
            .bind(1, *studentId)
            .bind(2, *lessonId)
            .bind(3, context.now)
            .run();
    });
    if (!bought) return Reply::ofText("-2");
    if (answer) return Reply::ofText(*answer);
    auto entries = Json::array({Json{{"VID", videoId}}});
    if (secondVideoId) entries.push_back(Json{{"VID", *secondVideoId}});
    return Reply::ofJson(entries);
}

} // namespace

void registerClassService(MethodRegistry& registry) {
    const std::string service = "ClassService.asmx/";
    registry.add({.path = service + "GetMyClass", .field = "Student"}, getMyClass);
    registry.add({.path = service + "GetMyClassCourse", .field = "ClassId"}, getMyClassCourse);
    registry.add({.path = service + "GetMyCourseAndLesson", .field = "CourseId"}, getMyCourseAndLesson);
    registry.add({.path = service + "GetLessionIncodeUrl",
                  .field = "Class",
                  .keys = {"ClassID", "CourseID", "LessionID", "Student"}},
                 getLessionIncodeUrl);
}

} // namespace server
