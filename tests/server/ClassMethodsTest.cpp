/*
 * Walks the class service the way a student does: classes, their courses, the chapters and
 * lessons, and then the video of a lesson. The two helpers wrap the requests, and the expectations
 * rest on the seeded data that a fresh server holds. Asking for a video is not a mere read: it
 * moves the last lesson and the count that the class list shows, so the order of calls matters in
 * the second test.
 */
#include "ServerTestFixture.h"

namespace servertest {
namespace {

class ClassMethodsTest : public ServerTest {
protected:
    // Sends the student ID as a bare form field, without a parameter text or a signature.
    nlohmann::json myClasses(const std::string& student) {
        return json(post("ClassService.asmx/GetMyClass", {{"Student", student}}));
    }
    // Returns the raw reply and not JSON, because refusals come as the bare texts "-1" and "-2",
    // which the tests compare as they stand.
    httplib::Result videoOf(const std::string& classId, const std::string& course, const std::string& lesson,
                            const std::string& student) {
        return call("ClassService.asmx/GetLessionIncodeUrl", "Class",
                    {"ClassID", "CourseID", "LessionID", "Student"}, {classId, course, lesson, student},
                    false);
    }
};

TEST_F(ClassMethodsTest, ListsClassesCoursesChaptersAndLessons) {
    const auto classes = myClasses("10001");
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0]["C_ID"], "1001");
    EXPECT_EQ(classes[0]["LastLessoin"], "第二节&nbsp;全球金融体系");
    EXPECT_EQ(classes[0]["TKCount"], "2");
    EXPECT_EQ(classes[0]["ZJSCount"], "11");
    EXPECT_EQ(classes[0]["ImageUrl"], school().baseUrl() + "images/class/1001.png");
    EXPECT_FALSE(classes[1].contains("LastLessoin")) << "a class not started has no last lesson";
    EXPECT_EQ(classes[2]["ZJSCount"], "0") << "a class whose course has no lessons yet";
    // A student sent as "(null)" and an unknown one both get an empty array, not an error.
    EXPECT_EQ(myClasses("(null)"), nlohmann::json::array());
    EXPECT_EQ(myClasses("99999"), nlohmann::json::array());

    const auto courses = json(post("ClassService.asmx/GetMyClassCourse", {{"ClassId", "1001"}}));
    EXPECT_EQ(courses, (nlohmann::json{{{"C_ID", "2001"}, {"C_Name", "金融市场基础知识"}},
                                       {{"C_ID", "2002"}, {"C_Name", "证券市场基本法律法规"}}}));

    const auto chapters = json(post("ClassService.asmx/GetMyCourseAndLesson", {{"CourseId", "2001"}}));
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[2]["Lesson"], nlohmann::json::array()) << "an empty chapter";
    EXPECT_EQ(chapters[0]["C_ID"], "3001");
    EXPECT_EQ(chapters[0]["Lesson"][1],
              (nlohmann::json{{"L_ID", "4002"}, {"L_Name", "第二节&nbsp;全球金融体系"}}));
}

TEST_F(ClassMethodsTest, AnswersTheVideoIdAndRemembersTheLastLesson) {
    // The class ID sent is 3002, yet the first class in the student's list is the one that takes
    // lesson 4003 as its last. Its count goes from the seeded "2" to "3".
    auto reply = videoOf("3002", "2001", "4003", "10001");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json(reply), (nlohmann::json{{{"VID", "8F3A1C2B7D6E4F5098A1B2C3D4E5F603"}}}));
    const auto classes = myClasses("10001");
    EXPECT_EQ(classes[0]["LastLessoinID"], "4003");
    EXPECT_EQ(classes[0]["LastLessoin"], "第一节&nbsp;中国的金融体系");
    EXPECT_EQ(classes[0]["TKCount"], "3");

    EXPECT_EQ(json(videoOf("1001", "2001", "4004", "10001"))[0]["VID"], "") << "a lesson not recorded yet";
    EXPECT_EQ(json(videoOf("1001", "2001", "4015", "10001")).size(), 2u) << "a lesson of two recordings";
    EXPECT_EQ(videoOf("1001", "2002", "4017", "10001")->body, "-1");
    EXPECT_EQ(videoOf("1001", "2002", "4018", "10001")->body, "-2");

    struct Refusal {
        std::string course, lesson, student, text;
    };
    // Lesson 4003 was answered under course 2001 above, so under 2002 it gets "-1", as an unknown
    // lesson does. A student sent as "(null)" gets "-2" even for a lesson that exists.
    for (const auto& r : std::vector<Refusal>{{"2002", "4003", "10001", "-1"},
                                              {"2001", "9999", "10001", "-1"},
                                              {"2005", "4012", "10001", "-2"},
                                              {"2001", "4001", "(null)", "-2"}}) {
        reply = videoOf("1001", r.course, r.lesson, r.student);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->body, r.text) << r.course << "/" << r.lesson << "/" << r.student;
    }
}

} // namespace
} // namespace servertest
