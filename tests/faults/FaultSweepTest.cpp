// Every request of the screen roads meets the faults the stand-in server can play: start-up, sign-in
// and the mine tab, the discovery home, its category pages and articles, the book mall, the course
// catalogue, the question bank with its practice sets and past papers, and their review, the live
// classes, and the video lessons with the video service behind them. The application must not crash
// or hang, must hide the progress indicator once the request has ended, must store nothing from a
// broken reply, and must work again as soon as the fault is lifted.
#include "tests/support/PreparedHost.h"
#include "tests/support/VeltaroTest.h"

#include "client/App/HTTPRequest/RequestManagerRegistry.h"
#include "platform/core/FileUtil.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ProgressHud.h"
#include "shell/AppHost.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using server::Fault;

// While the delay fault is on, requests wait for a reply this long; the server holds the delayed reply
// longer, until the test releases it. Otherwise requests keep their usual time-out, so that a slow
// machine (sanitizers, parallel tests) does not turn the ordinary replies a road needs into failures.
// The time-out runs in real time from the moment the request is made: on a loaded machine a second
// did not always see the request reach the server at all.
constexpr double kClientTimeout = 2.0;
constexpr double kServerDelay = 6.0;

const std::vector<const char*> kSignInKeys = {"access_token", "login", "name", "headImg", "uuid", "date"};

// One request of a road: the shell commands that lead up to it, those that send it, and those that
// send it again once the fault is lifted and show that it worked.
struct Road {
    const char* name;
    const char* path;
    std::vector<std::string> before;
    std::vector<std::string> send;
    std::vector<std::string> again;
    // The stored values its reply decides.
    std::vector<const char*> keys;
    // What shows once the request has succeeded (nothing: no text tells).
    const char* done = nullptr;
    // A first launch whose public-login switch answers "0".
    bool publicLogin = false;
    // Faults that still hand the answer over: the version check reads any body in its own time, and
    // the methods that answer bare text are read from the raw reply on the failure path.
    std::vector<Fault::Kind> delivered = {};
    // Answer caches in Library/ the reply decides: a lost reply leaves them as they were, an odd one
    // leaves them absent or a readable array.
    std::vector<const char*> files = {};
    // The faults the road meets; none listed: every fault.
    std::vector<Fault::Kind> faults = {};
    // Where a reply that came, however odd, leaves the road elsewhere than a lost one: the steps
    // that follow it instead of `again` (none: `again` for every fault).
    std::vector<std::string> againAfterOddReply = {};
};

const std::vector<std::string> kToSignIn = {"tap 我的", "tap 点此登录", "wait 1"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Road>& roads() {
    static const std::vector<std::string> kQQ = {"social qq uid=QQ-SWEEP-1 name=小芳"};
    static const std::vector<std::string> kBindForm =
        join(join(kToSignIn, kQQ),
             {"tap QQ登录", "wait 1", "tap @160,180", "type 13700001111", "tap @160,235", "type wf888888"});
    static const std::vector<std::string> kRegisterForm =
        join(kToSignIn,
             {"tap 立即注册", "wait 1", "tap @160,123", "type 孙七", "tap @160,171", "type 13600001234"});
    static const std::vector<std::string> kRecoverForm =
        join(kToSignIn, {"tap 忘记密码", "wait 1", "tap @160,123", "type 13800138000"});
    static const std::vector<std::string> kSignedIn = join(
        kToSignIn, {"tap @160,123", "type zhangsan", "tap @160,171", "type 123456", "tap 登录", "wait 1"});
    // The question bank with the first followed project chosen, its subject tree shown.
    static const std::vector<std::string> kQbHome =
        join(kSignedIn, {"tap #1", "alert 确定", "tap @195,45", "tap @60,106"});
    static const std::vector<std::string> kQbChapter = join(kQbHome, {"tap @100,270", "wait 1"});
    static const std::vector<std::string> kPracticeSet = join(kQbChapter, {"tap @297,323", "wait 1"});
    static const std::vector<std::string> kQbMore = join(kQbHome, {"tap @300,45"});
    static const std::string kPastPaper = "2023年9月证券从业《金融市场基础知识》真题";
    static const std::vector<std::string> kPastPapers = join(kQbMore, {"tap 真题试卷", "wait 1"});
    static const std::vector<std::string> kReport =
        join(kPastPapers, {"tap " + kPastPaper, "tap 查看报告", "wait 1"});
    static const std::vector<std::string> kCourseDetail = {
        "tap 课程", "wait 1", "tap CFA", "wait 1", "tap CFA一级网课&面授直通班", "wait 1"};
    static const std::vector<Road> kRoads = {
        {"switch",
         "AppActionName.asmx/GetPublicLogin",
         {},
         {},
         {"net cellular", "expect 发现"},
         {"userState", "pwdState", "status", "login"},
         "发现"},
        {"shared_account",
         "StudentWebService.asmx/CheckLoginTwo",
         {},
         {},
         {"relaunch", "defaults access_token", "expect 发现"},
         {"access_token", "name", "headImg"},
         nullptr,
         true},
        {"version",
         "AppVersions.asmx/CheckIOSVersion",
         {},
         {"net cellular", "alert 0"},
         {"net wifi", "expect 检查更新"},
         {},
         "检查更新",
         false,
         {Fault::Kind::Delay, Fault::Kind::WrongContentType}},
        {"mine_switches",
         "AppActionName.asmx/GetButtonStatus",
         {},
         {"tap 我的"},
         {"tap 发现", "tap 我的", "expect 点此登录"},
         {},
         "点此登录"},
        {"my_classes",
         "ClassService.asmx/GetMyClass",
         kSignedIn,
         {"press my_course.png", "wait 1"},
         {"back", "press my_course.png", "wait 1", "expect 继续学习"},
         {},
         "继续学习"},
        {"class_courses",
         "ClassService.asmx/GetMyClassCourse",
         join(kSignedIn, {"press my_course.png", "wait 1"}),
         {"tap 2024年证券从业资格考试全程班", "wait 1"},
         {"back", "wait 1", "tap 2024年证券从业资格考试全程班", "wait 1", "expect 金融市场基础知识"},
         {},
         "金融市场基础知识"},
        {"lesson_chapters",
         "ClassService.asmx/GetMyCourseAndLesson",
         join(kSignedIn, {"press my_course.png", "wait 1", "tap 2024年证券从业资格考试全程班", "wait 1"}),
         {"tap 金融市场基础知识", "wait 1"},
         {"back", "wait 1", "tap 金融市场基础知识", "wait 1", "expect 第一节 金融市场概述"},
         {},
         "第一节 金融市场概述"},
        {"lesson_video",
         "ClassService.asmx/GetLessionIncodeUrl",
         join(kSignedIn, {"press my_course.png", "wait 1"}),
         {"tap 继续学习", "wait 1"},
         {"tap 继续学习", "wait 1", "expect 画面尺寸"},
         {},
         "画面尺寸"},
        // A lesson's download from its icon: a broken answer leaves the lesson failed under 缓存中, never
        // under 已缓存 with its size; its button then downloads it whole. Settling does not wait for a
        // download: the steps wait for its end by what it shows.
        {"lesson_download",
         "video/download",
         join(kSignedIn, {"press my_course.png", "wait 1", "tap 2024年证券从业资格考试全程班", "wait 1",
                          "tap 金融市场基础知识", "wait 1"}),
         {"press download_icon@2x.png", "wait 1", "tap 已缓存", "waitfor 0.9M 10"},
         {"tap 缓存中", "tap @283,146", "wait 1", "tap 已缓存", "waitfor 0.9M 10"},
         {},
         "0.9M",
         false,
         {Fault::Kind::Delay, Fault::Kind::WrongContentType}},
        // The video service: the play information the hosted-video player asks for (read in its own
        // time and whatever its type, so a late one still plays), and the lesson's media the proxy passes
        // on to the player.
        {"video_play_information",
         "video/playinfo",
         join(kSignedIn, {"press my_course.png", "wait 1"}),
         {"tap 继续学习", "wait 1"},
         {"back", "wait 1", "tap 继续学习", "wait 1", "waitfor 00:30:05"},
         {},
         "00:30:05",
         false,
         {Fault::Kind::Delay, Fault::Kind::WrongContentType}},
        {"video_media",
         "video/media/8F3A1C2B7D6E4F5098A1B2C3D4E5F602/20.pcm",
         join(kSignedIn, {"press my_course.png", "wait 1"}),
         {"tap 继续学习", "wait 1"},
         {"back", "wait 1", "tap 继续学习", "wait 1", "waitfor 00:30:05"},
         {},
         "00:30:05",
         false,
         {Fault::Kind::Delay, Fault::Kind::WrongContentType}},
        {"sign_in",
         "StudentWebService.asmx/CheckLoginTwo",
         join(kToSignIn, {"tap @160,123", "type zhangsan", "tap @160,171", "type 123456"}),
         {"tap 登录", "wait 1"},
         {"tap 登录", "wait 1", "expect 张三"},
         kSignInKeys,
         "张三"},
        {"qq_sign_in",
         "StudentWebService.asmx/CheckThirdAccountLogin",
         join(kToSignIn, kQQ),
         {"tap QQ登录", "wait 1"},
         join(kQQ, {"tap QQ登录", "wait 1", "expect 绑定账号"}),
         kSignInKeys,
         "绑定账号"},
        {"qq_binding",
         "StudentWebService.asmx/BindUserThirdAccount",
         kBindForm,
         {"tap 立即绑定", "wait 1"},
         {"tap 立即绑定", "wait 1", "expect 王芳"},
         kSignInKeys,
         "王芳"},
        {"register_code",
         "StudentWebService.asmx/SendRegCheckMsg",
         kRegisterForm,
         {"tap 获取短信验证码", "wait 1"},
         {"wait 61", "tap 获取短信验证码", "wait 1", "expect 重新发送"},
         {},
         "重新发送",
         false,
         {Fault::Kind::BareText, Fault::Kind::NonJson, Fault::Kind::WrongContentType}},
        {"register",
         "StudentWebService.asmx/CheckRegisterTwo",
         join(kRegisterForm, {"tap 获取短信验证码", "wait 1", "tap @80,219", "type 135790", "tap @160,267",
                              "type sun123456"}),
         {"tap 立即注册", "wait 1"},
         {"tap 立即注册", "wait 1", "expect 注册成功|您的账号已被注册"},
         kSignInKeys,
         "注册成功"},
        {"recover_code",
         "StudentWebService.asmx/SNameOrSTelephoneExistence",
         kRecoverForm,
         {"tap 发送验证码", "wait 1"},
         {"wait 61", "tap 发送验证码", "wait 1", "expect 重新发送"},
         {},
         "重新发送"},
        {"recover_password",
         "StudentWebService.asmx/ChangeUserPass",
         join(kRecoverForm, {"tap 发送验证码", "wait 1", "tap @80,171", "type 135790", "tap 下一步", "wait 1",
                             "tap @160,123", "type newpass88", "tap @160,171", "type newpass88"}),
         {"tap 提交密码", "wait 1"},
         {"tap 提交密码", "wait 1", "expect 重置成功，请登录"},
         {},
         "重置成功，请登录",
         false,
         {Fault::Kind::WrongContentType}},
        // The discovery home asks for its banners and its news once, when it loads: a relaunch sends
        // them again. The home is built whatever the banner reply was.
        {"home_banners", "NewsWebService.asmx/GetIndexBanner", {}, {}, {"relaunch", "expect 证劵从业"}, {}},
        {"home_news",
         "NewsWebService.asmx/SetNews",
         {},
         {},
         {"relaunch", "drag 160,450 160,100", "expect 暑期课程表 发布"},
         {},
         nullptr,
         false,
         {Fault::Kind::Delay}},
        {"category_chain",
         "NewsWebService.asmx/GetProBanner",
         {},
         {"tap #1", "wait 1"},
         {"back", "tap #1", "wait 1", "expect 最新公开课"},
         {},
         "最新公开课"},
        // The category page's load chain goes on with the project's lives and its public classes.
        {"category_lives",
         "NewsWebService.asmx/GetProLive",
         {},
         {"tap #1", "wait 1"},
         {"back", "tap #1", "wait 1", "expect CFA一级道德与职业标准"},
         {},
         "CFA一级道德与职业标准"},
        {"category_public_classes",
         "NewsWebService.asmx/GetProPublicClass",
         {},
         {"tap #1", "wait 1"},
         {"back", "tap #1", "wait 1", "expect CFA一级全程班"},
         {},
         "CFA一级全程班"},
        {"news_article",
         "NewsWebService.asmx/GetNewsContent",
         {"drag 160,450 160,100"},
         {"tap Veltaro教育2024暑期课程全面开课", "wait 1"},
         {"back", "tap Veltaro教育2024暑期课程全面开课", "wait 1", "expect 相关资讯"},
         {},
         "相关资讯"},
        // An article's related news, asked for once its body has loaded.
        {"news_more",
         "NewsWebService.asmx/GetNewsMore",
         {"drag 160,450 160,100"},
         {"tap Veltaro教育2024暑期课程全面开课", "wait 1"},
         {"back", "tap Veltaro教育2024暑期课程全面开课", "wait 1", "expect 学员通过率再创新高"},
         {},
         "学员通过率再创新高"},
        // The book mall loads its new books, then its categories, then the hot sellers.
        {"shop_index",
         "BookService.asmx/GetBookIndex",
         {},
         {"tap 书籍", "wait 1"},
         {"back", "tap 书籍", "wait 1", "expect CPA会计历年真题精讲"},
         {},
         "CPA会计历年真题精讲"},
        {"shop_types",
         "BookService.asmx/GetBookType",
         {},
         {"tap 书籍", "wait 1"},
         {"back", "tap 书籍", "wait 1", "expect (12)"},
         {},
         "(12)"},
    };
    // The screens of the question bank, the review and the catalogue: their managers hand every reply
    // that did not come (no content, bare text, HTTP 500, wrong type, dropped) to the screen's failure
    // callback alike, without the raw text, so one such fault stands for them all. The time-out and
    // the two odd shapes of a reply that did come are what these screens can tell apart.
    static const std::vector<Road> kScreenRoads = {
        // The book shop: the cart of the mine tab, the mall's last load, a category, a book, buying it.
        {"shop_cart",
         "ClassService.asmx/GetShoppingCartArr",
         kSignedIn,
         {"tap #2", "wait 1"},
         {"tap @32,32", "tap #2", "wait 1", "expect 会计从业零基础入门班"},
         {},
         "会计从业零基础入门班"},
        {"shop_mall",
         "BookService.asmx/GetHotBookByPage",
         {},
         {"tap 书籍", "wait 1"},
         {"back", "tap 书籍", "wait 1", "expect 新书推荐"},
         {},
         "新书推荐"},
        {"shop_list",
         "BookService.asmx/GetBookListByPage",
         {"tap 书籍", "wait 1"},
         {"tap 证券从业", "wait 1"},
         {"back", "tap 证券从业", "wait 1", "expect 证券从业资格考试教材：金融市场基础知识"},
         {},
         "证券从业资格考试教材：金融市场基础知识"},
        {"shop_book",
         "BookService.asmx/GetBookDetails",
         {"tap 书籍", "wait 1", "tap 证券从业", "wait 1"},
         {"tap 证券从业资格考试教材：金融市场基础知识", "wait 1"},
         {"back", "tap 证券从业资格考试教材：金融市场基础知识", "wait 1", "expect 库 存"},
         {},
         "库 存"},
        {"shop_buy",
         "ClassService.asmx/SubmitBuy",
         join(kSignedIn, {"tap 发现", "tap 书籍", "wait 1", "tap 证券从业", "wait 1",
                          "tap 证券从业资格考试教材：金融市场基础知识", "wait 1"}),
         {"tap 一键购买", "wait 1"},
         {"tap 一键购买", "wait 1", "expect 提交订单"},
         {},
         "提交订单"},
        // The category page's news come last in its load chain; pulling up asks for ten more.
        {"category_news",
         "NewsWebService.asmx/GetNews",
         {},
         {"tap #1", "wait 1"},
         {"back", "tap #1", "wait 1", "expect 最新公开课"},
         {},
         "最新公开课"},
        {"category_pull",
         "NewsWebService.asmx/GetNews",
         {"tap #1", "wait 1", "drag 160,500 160,150"},
         {"pull up", "wait 1"},
         {"pull up", "wait 1", "expect 2024年CFA一级考试时间及报名费用"},
         {}},

        // The question bank: the followed projects, the subject tree and its score header, the
        // project chooser.
        {"qb_followed",
         "AppQuestionBank.asmx/GetUserPeoject",
         kSignedIn,
         {"tap #1", "alert 确定", "tap @195,45", "tap @60,106"},
         {"relaunch", "tap 我的", "tap #1", "? alert 确定", "? tap @195,45", "? tap @60,106",
          "expect 金融市场基础知识（上）"},
         {"pro"}},
        {"qb_subjects",
         "AppQuestionBank.asmx/SetSubjectList",
         join(kSignedIn, {"tap #1", "alert 确定", "tap @195,45"}),
         {"tap @60,106"},
         {"back", "tap #1", "expect 金融市场基础知识（上）"},
         {},
         "金融市场基础知识（上）"},
        {"qb_score",
         "AppQuestionBank.asmx/GetPredictionScore",
         join(kSignedIn, {"tap #1", "alert 确定", "tap @195,45"}),
         {"tap @60,106"},
         {"back", "tap #1", "expect 预测分"},
         {},
         "预测分"},
        // The subjects' chapters load as the subjects show.
        {"qb_chapters",
         "AppQuestionBank.asmx/SetChaptersList",
         join(kSignedIn, {"tap #1", "alert 确定", "tap @195,45"}),
         {"tap @60,106", "tap @100,270", "wait 1"},
         {"back", "tap #1", "tap @100,270", "wait 1", "expect 第一章 金融市场体系"},
         {},
         "第一章 金融市场体系"},
        {"qb_chooser",
         "AppQuestionBank.asmx/GetPeojectLeveInfo",
         join(kSignedIn, {"tap #1", "alert 确定", "tap @195,45"}),
         {"tap @260,106"},
         {"tap 保存科目", "tap @260,106", "expect CFA一级"},
         {},
         "CFA一级"},

        {"qb_follow",
         "AppQuestionBank.asmx/SubmitUserPeoject",
         join(kSignedIn, {"tap #1", "alert 确定", "tap @195,45", "tap @260,106"}),
         {"tap @60,120", "wait 1"},
         {"tap @60,120", "wait 1", "tap 保存科目", "expect 证券市场基础知识"},
         {}},

        // A practice set: its questions, an answer, the answer sheet, the hand-in. Neither an answer nor
        // the hand-in waits for its reply: the next question and the report come at once.
        {"practice_questions",
         "AppQuestionBank.asmx/GetQuestionNum",
         kQbChapter,
         {"tap @297,323", "wait 1"},
         {"back", "? alert 确定", "tap @297,323", "wait 1", "expect / 5"},
         {},
         "/ 5"},
        {"practice_answer",
         "AppQuestionBank.asmx/GetTestPaperAnsSingle",
         kPracticeSet,
         {"tap B", "wait 1"},
         {"tap A", "tap C", "drag 250,400 80,400", "wait 1", "expect 金融市场最基本的功能是（　　）。"},
         {}},
        {"practice_sheet",
         "AppQuestionBank.asmx/GetTestPaperAnswerCard",
         join(kPracticeSet, {"tap B", "wait 1"}),
         {"tap @215,43", "wait 1"},
         {"? back", "tap @215,43", "wait 1", "expect 提交查看结果"},
         {}},
        // A hand-in whose reply never came is not taken for done: the sheet asks about the undone
        // questions again and sends it again. One the server answered, however oddly, is done: the
        // sheet opens the report at once and sends nothing.
        {"practice_submit",
         "AppQuestionBank.asmx/GetTestPaperSubmit",
         join(kPracticeSet, {"tap B", "wait 1", "tap @215,43", "wait 1"}),
         {"tap 提交查看结果", "alert 确定", "wait 1"},
         {"back", "tap 提交查看结果", "alert 确定", "wait 1", "expect 全部解析", "sent 2"},
         {},
         nullptr,
         false,
         {},
         {},
         {},
         {"back", "tap 提交查看结果", "expect 全部解析", "sent 1"}},

        // The past papers: the list, a new attempt and its questions.
        {"past_papers",
         "AppQuestionBank.asmx/SetTestPaperTypeListInfo",
         join(kQbHome, {"tap @300,45"}),
         {"tap 真题试卷", "wait 1"},
         {"back", "tap 真题试卷", "wait 1", "expect " + kPastPaper},
         {},
         kPastPaper.c_str()},
        {"paper_new_attempt",
         "AppQuestionBank.asmx/SetTestPaperNew",
         join(kPastPapers, {"tap " + kPastPaper}),
         {"tap 重新答题", "wait 1"},
         {"tap 重新答题", "wait 1", "expect / 10"},
         {},
         "/ 10"},
        {"paper_questions",
         "AppQuestionBank.asmx/GetQuestionTestIdNumInfo",
         join(kPastPapers, {"tap " + kPastPaper}),
         {"tap 重新答题", "wait 1"},
         {"back", "? alert 确定", "tap 重新答题", "wait 1", "expect / 10"},
         {},
         "/ 10"},

        // The review: a paper's report and its analyses (kept in the answer caches), the star.
        {"report",
         "AppQuestionBank.asmx/GetTestPaperAnswerCard",
         join(kPastPapers, {"tap " + kPastPaper}),
         {"tap 查看报告", "wait 1"},
         {"back", "tap 查看报告", "wait 1", "expect 共10道"},
         {},
         "共10道"},
        {"analysis_all",
         "AppQuestionBank.asmx/GetTestPaperUserAnswerInfo",
         kReport,
         {"tap 全部解析", "wait 1"},
         {"back", "tap 全部解析", "wait 1", "expect 正确。"},
         {},
         "正确。",
         false,
         {},
         {"responseObject.txt"}},
        {"analysis_wrong",
         "AppQuestionBank.asmx/GetTestPaperUserWrongAnswerInfo",
         kReport,
         {"tap 错误解析", "wait 1"},
         {"back", "tap 错误解析", "wait 1", "expect 错误。"},
         {},
         "错误。",
         false,
         {},
         {"error.txt"}},
        {"favourite_star",
         "AppQuestionBank.asmx/SetUserQuesCollect",
         join(kReport, {"tap 全部解析", "wait 1"}),
         {"tap @105,43", "wait 1"},
         {"tap @105,43", "wait 1", "expect / 10"},
         {}},

        // The wrong-question book and the favourites, tree by tree.
        {"wrong_tree",
         "AppQuestionBank.asmx/GetUserWrongTypeByPro",
         kQbMore,
         {"tap 错题浏览", "wait 1"},
         {"back", "tap 错题浏览", "wait 1", "expect 4道"},
         {},
         "4道"},
        // A row's children load as the row shows.
        {"wrong_tree_child",
         "AppQuestionBank.asmx/GetUserWrongTypeChild",
         kQbMore,
         {"tap 错题浏览", "wait 1", "tap 金融市场基础知识（上）", "wait 1"},
         {"back", "tap 错题浏览", "wait 1", "tap 金融市场基础知识（上）", "wait 1",
          "expect 第一章 金融市场体系"},
         {},
         "第一章 金融市场体系"},
        {"wrong_questions",
         "AppQuestionBank.asmx/GetUserWrongQuesInfo",
         join(kQbMore, {"tap 错题浏览", "wait 1"}),
         {"tap @297,90", "wait 1"},
         {"back", "tap @297,90", "wait 1", "expect 下列属于货币市场的有（　　）。"},
         {},
         "下列属于货币市场的有（　　）。"},
        {"wrong_practice",
         "AppQuestionBank.asmx/GetWrongQuestionTest",
         join(kQbMore, {"tap 错题练习", "wait 1"}),
         {"tap @297,90", "wait 1"},
         {"back", "? alert 确定", "tap @297,90", "wait 1", "expect 下列属于货币市场的有（　　）。"},
         {},
         "下列属于货币市场的有（　　）。"},
        {"favourite_tree",
         "AppQuestionBank.asmx/GetUserCollectTypeByPro",
         kQbMore,
         {"tap 收藏题目", "wait 1"},
         {"back", "tap 收藏题目", "wait 1", "expect 金融市场基础知识（下）"},
         {},
         "金融市场基础知识（下）"},
        {"favourite_tree_child",
         "AppQuestionBank.asmx/GetUserCollectTypeChild",
         kQbMore,
         {"tap 收藏题目", "wait 1", "tap 金融市场基础知识（下）", "wait 1"},
         {"back", "tap 收藏题目", "wait 1", "tap 金融市场基础知识（下）", "wait 1", "expect 第四章 股票"},
         {},
         "第四章 股票"},
        {"favourite_questions",
         "AppQuestionBank.asmx/GetUserCollectQuesInfo",
         join(kQbMore, {"tap 收藏题目", "wait 1"}),
         {"tap @297,143", "wait 1"},
         {"back", "tap @297,143", "wait 1", "expect 股票的特征包括（　　）。"},
         {},
         "股票的特征包括（　　）。"},

        // The paper lists of the more menu.
        {"history",
         "AppQuestionBank.asmx/GetUserTestHistoryByPage",
         kQbMore,
         {"tap 练习历史", "wait 1"},
         {"back", "tap 练习历史", "wait 1", "expect 正确率: 70.00%"},
         {},
         "正确率: 70.00%"},
        {"history_more",
         "AppQuestionBank.asmx/GetUserTestHistoryByPage",
         join(kQbMore, {"tap 练习历史", "wait 1"}),
         {"pull up", "wait 1"},
         {"pull up", "wait 1", "expect 正确率: 70.00%"},
         {}},
        {"daily",
         "AppQuestionBank.asmx/GetDaysTestPaperListByPage",
         kQbMore,
         {"tap 每日一题", "wait 1"},
         {"back", "tap 每日一题", "wait 1", "expect 平均正确率"},
         {},
         "平均正确率"},
        {"monthly",
         "AppQuestionBank.asmx/GetMonthsTestPaperListByPage",
         kQbMore,
         {"tap 每月一测", "wait 1"},
         {"back", "tap 每月一测", "wait 1", "expect 6月月考第6套"},
         {},
         "6月月考第6套"},

        // The course catalogue: the list, its pages and drop-down, a course's detail and enrolment.
        {"course_list",
         "ClassService.asmx/GetClassListArr",
         {},
         {"tap 课程", "wait 1"},
         {"back", "tap 课程", "wait 1", "expect 证券从业全科通关班"},
         {},
         "证券从业全科通关班"},
        {"course_list_more",
         "ClassService.asmx/GetClassListArr",
         {"tap 课程", "wait 1"},
         {"pull up", "wait 1"},
         {"pull up", "wait 1", "expect 证券从业全科通关班"},
         {}},
        {"course_dropdown",
         "ClassService.asmx/GetClassPeoject",
         {},
         {"tap 课程", "wait 1", "tap @195,40"},
         {"relaunch", "tap 课程", "wait 1", "tap @195,40", "expect ( 12 )"},
         {},
         "( 12 )"},
        {"course_detail",
         "ClassService.asmx/GetClassDetails",
         {"tap 课程", "wait 1", "tap CFA", "wait 1"},
         {"tap CFA一级网课&面授直通班", "wait 1"},
         {"back", "tap CFA一级网课&面授直通班", "wait 1", "expect ￥5980.00"},
         {},
         "￥5980.00"},
        {"course_area",
         "ClassService.asmx/GetClassTypeAreaChild",
         kCourseDetail,
         {"tap 网络课程", "tap 面授课程", "wait 1"},
         {"back", "tap CFA一级网课&面授直通班", "wait 1", "tap 网络课程", "tap 面授课程", "wait 1",
          "expect 海淀校区"},
         {},
         "海淀校区"},
        {"course_enrol",
         "ClassService.asmx/SubmitBuy",
         join(kSignedIn, join({"tap 发现"}, kCourseDetail)),
         {"tap 我要报班", "wait 1"},
         {"tap 我要报班", "wait 1", "expect 提交订单"},
         {},
         "提交订单"},
        // The orders: the order list from the mall's menu.
        {"order_list",
         "ClassService.asmx/GetAllShoppingOrder",
         join(kSignedIn, {"tap 发现", "tap 书籍", "wait 1", "press class_detail_moreList"}),
         {"tap 我的订单", "wait 1"},
         {"back", "press class_detail_moreList", "tap 我的订单", "wait 1", "expect 未付款"},
         {},
         "未付款"},
        // The review of a book bought at once, the confirmation of an unpaid order, and the paid
        // notice after a payment (tried again seconds apart; the list opens after the last try).
        {"order_review",
         "ClassService.asmx/GetSingleShoppingOrder",
         join(kSignedIn, {"tap 发现", "tap 书籍", "wait 1",
                          "press 证券从业资格考试教材：证券市场基本法律法规", "wait 1"}),
         {"tap 一键购买", "wait 1"},
         {"back", "tap 一键购买", "wait 1", "expect 订单编号:VT"},
         {},
         "订单编号:VT"},
        {"order_confirm",
         "ClassService.asmx/ConfirmOrder",
         join(kSignedIn, {"tap 发现", "tap 书籍", "wait 1", "press class_detail_moreList", "tap 我的订单",
                          "wait 1", "tap 去付款", "wait 1"}),
         {"tap 确认支付", "wait 1"},
         {"tap 确认支付", "wait 1", "expect 支付宝"},
         {},
         "支付宝"},
        {"order_paid",
         "ClassService.asmx/SetOrderOKByOrderNum",
         join(kSignedIn, {"tap 发现", "tap 书籍", "wait 1", "press class_detail_moreList", "tap 我的订单",
                          "wait 1", "tap 去付款", "wait 1", "tap 确认支付", "wait 1"}),
         {"tap 支付宝", "wait 1"},
         {"wait 10", "expect 我的订单"},
         {}},
        // The delivery addresses of a review: the list from "更改", a pick from it, and an address
        // added from the list's "新增地址".
        {"address_list",
         "ClassService.asmx/GetShoppingAddress",
         join(kSignedIn,
              {"tap 发现", "tap 书籍", "wait 1", "press 证券从业资格考试教材：证券市场基本法律法规", "wait 1",
               "tap 一键购买", "wait 1"}),
         {"tap 更改", "wait 1"},
         {"back", "tap 更改", "wait 1", "expect 上海市浦东新区世纪大道100号"},
         {},
         "上海市浦东新区世纪大道100号"},
        {"address_pick",
         "ClassService.asmx/SetOrderAddress",
         join(kSignedIn,
              {"tap 发现", "tap 书籍", "wait 1", "press 证券从业资格考试教材：证券市场基本法律法规", "wait 1",
               "tap 一键购买", "wait 1", "tap 更改", "wait 1"}),
         {"tap 上海市浦东新区世纪大道100号", "wait 1"},
         {"tap 上海市浦东新区世纪大道100号", "wait 1", "expect 下一步"},
         {},
         "下一步"},
        {"address_add",
         "ClassService.asmx/AddShoppingAddress",
         join(kSignedIn, {"tap 发现",
                          "tap 书籍",
                          "wait 1",
                          "press 证券从业资格考试教材：证券市场基本法律法规",
                          "wait 1",
                          "tap 一键购买",
                          "wait 1",
                          "tap 更改",
                          "wait 1",
                          "tap 新增地址",
                          "tap @200,100",
                          "type 李明",
                          "tap @200,158",
                          "type 13912345678",
                          "drag 20,450 21,450",
                          "tap @200,263",
                          "type 广州市天河区天河路208号",
                          "drag 20,450 21,450",
                          "tap @200,368",
                          "type 510620",
                          "drag 20,450 21,450",
                          "tap @200,425",
                          "type liming@example.com",
                          "drag 20,450 21,450"}),
         {"tap 添加", "wait 1"},
         {"tap 添加", "wait 1", "expect 广州市天河区天河路208号"},
         {},
         "选择收货地址"},

        // The personal centre: the hub's profile, the interests, the contact list, the identity data's
        // chain of four requests and a status saved from its wheel, the password change.
        {"personal_hub",
         "StudentWebService.asmx/GetUserMainInfo",
         kSignedIn,
         {"press set.png", "wait 1"},
         {"back", "press set.png", "wait 1", "expect 小张同学"},
         {"name", "headImg"},
         "小张同学"},
        {"personal_interests",
         "StudentWebService.asmx/GetUserProject",
         join(kSignedIn, {"press set.png", "wait 1"}),
         {"tap 兴趣领域", "wait 1"},
         {"back", "tap 兴趣领域", "wait 1", "expect 银行从业"},
         {},
         "银行从业"},
        {"personal_contact",
         "StudentWebService.asmx/GetUserMainInfo",
         join(kSignedIn, {"press set.png", "wait 1"}),
         {"tap 联系方式", "wait 1"},
         {"back", "tap 联系方式", "wait 1", "expect 123456789"},
         {},
         "123456789"},
        {"personal_identity_types",
         "StudentWebService.asmx/GetPapersTypeList",
         join(kSignedIn, {"press set.png", "wait 1"}),
         {"tap 身份信息", "wait 1"},
         {"back", "tap 身份信息", "wait 1", "expect 在职人员"},
         {},
         "在职人员"},
        {"personal_identity_degrees",
         "StudentWebService.asmx/GetEducationList",
         join(kSignedIn, {"press set.png", "wait 1"}),
         {"tap 身份信息", "wait 1"},
         {"back", "tap 身份信息", "wait 1", "expect 在职人员"},
         {},
         "在职人员"},
        // A failed save leaves the chosen status shown until the next load: nothing tells success.
        {"personal_status",
         "StudentWebService.asmx/SetUserNowStatus",
         join(kSignedIn, {"press set.png", "wait 1", "tap 身份信息", "wait 1"}),
         {"tap 当前状态", "wheel 3", "tap 确定", "wait 1"},
         {"back", "tap 身份信息", "wait 1", "tap 当前状态", "wheel 3", "tap 确定", "wait 1", "back",
          "tap 身份信息", "wait 1", "expect 其他"},
         {}},
        {"personal_password",
         "StudentWebService.asmx/SetUserPassword",
         join(kSignedIn, {"press set.png", "wait 1", "tap 密码设置", "wait 1", "tap @200,94", "type 123456",
                          "tap 密码由6-20位英文字母、数字或者符号组合", "type newpass1", "tap 请再次输入密码",
                          "type newpass1"}),
         {"tap 完  成", "wait 1"},
         // A request held past the client's time-out still changes the password on the server.
         {"tap 完  成", "wait 1", "expect 密码修改成功,请重新登陆|密码修改失败,请检查原密码是否正确"},
         {"login"},
         "密码修改成功,请重新登陆"},

        // The live classes: the live home's lists and a booking (a booking made under an odd reply
        // reads "已预约" after the reload), a product line's pages and its switcher (a list of odd
        // lines stays open until the bar is tapped), a live's detail.
        {"live_home",
         "LiveService.asmx/GetLiveIndex",
         {},
         {"tap 直播", "wait 1"},
         {"back", "tap 直播", "wait 1", "expect 最新直播"},
         {},
         "最新直播"},
        {"live_book",
         "LiveService.asmx/SetLiveBook",
         join(kSignedIn, {"tap 发现", "tap 直播", "wait 1"}),
         {"tap 立即预约", "wait 1"},
         {"? tap 立即预约", "wait 1", "expect 预约成功|已预约"},
         {},
         "预约成功"},
        {"live_line",
         "LiveService.asmx/GetLiveListByPage",
         {"tap 直播", "wait 1"},
         {"tap CFA", "wait 1"},
         {"back", "tap CFA", "wait 1", "expect CFA一级数量方法答疑直播"},
         {},
         "CFA一级数量方法答疑直播"},
        {"live_line_more",
         "LiveService.asmx/GetLiveListByPage",
         {"tap 直播", "wait 1", "tap CFA", "wait 1"},
         {"pull up", "wait 1"},
         {"pull up", "wait 1", "expect CFA一级数量方法答疑直播"},
         {}},
        {"live_switcher",
         "LiveService.asmx/GetLiveType",
         {"tap 直播", "wait 1", "tap CFA", "wait 1"},
         {"tap @197,35", "wait 1"},
         {"tap @300,40", "tap @197,35", "wait 1", "expect FRM (0)"},
         {},
         "FRM (0)"},
        {"live_detail",
         "LiveService.asmx/GetLiveDetails",
         {"tap 直播", "wait 1"},
         {"tap @60,480", "wait 1"},
         {"back", "tap @60,480", "wait 1", "expect 课程介绍"},
         {},
         "课程介绍"},
    };
    static const std::vector<Road> kAll = [] {
        std::vector<Road> all = kRoads;
        for (Road road : kScreenRoads) {
            road.faults = {Fault::Kind::Delay, Fault::Kind::Http500, Fault::Kind::NullFields,
                           Fault::Kind::ObjectForArray};
            all.push_back(std::move(road));
        }
        return all;
    }();
    return kAll;
}

struct FaultCase {
    const char* name;
    Fault fault;
};

const std::vector<FaultCase>& faults() {
    static const std::vector<FaultCase> kFaults = {
        {"delay", Fault::delay(kServerDelay, true)},
        {"empty_body", Fault::of(Fault::Kind::EmptyBody, true)},
        {"one_space", Fault::of(Fault::Kind::OneSpace, true)},
        {"bare_text", Fault::bareText("服务器忙", true)},
        {"non_json", Fault::of(Fault::Kind::NonJson, true)},
        {"http_500", Fault::of(Fault::Kind::Http500, true)},
        {"wrong_content_type", Fault::of(Fault::Kind::WrongContentType, true)},
        {"dropped_connection", Fault::of(Fault::Kind::DropConnection, true)},
        {"null_fields", Fault::of(Fault::Kind::NullFields, true)},
        {"object_for_array", Fault::of(Fault::Kind::ObjectForArray, true)},
    };
    return kFaults;
}

// Whether the road's request gets no answer at all under the fault.
bool answerIsLost(const Road& road, Fault::Kind kind) {
    if (kind == Fault::Kind::NullFields || kind == Fault::Kind::ObjectForArray) return false;
    return std::find(road.delivered.begin(), road.delivered.end(), kind) == road.delivered.end();
}

// The faults a road meets.
std::vector<FaultCase> faultsOf(const Road& road) {
    std::vector<FaultCase> met;
    for (const auto& fault : faults())
        if (road.faults.empty() ||
            std::find(road.faults.begin(), road.faults.end(), fault.fault.kind) != road.faults.end())
            met.push_back(fault);
    return met;
}

class FaultSweepTest : public support::VeltaroTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        server().setVerificationCode(std::string("135790"));
        // A newer version is announced, so a version check that got through shows its alert.
        server().setLastVersion("99.0.0");
        net::Reachability::setNetworkStatus(net::Reachability::ReachableViaWiFi);
        std::string error;
        m_host = support::preparedHost(server().baseUrl(), home(), error);
        ASSERT_TRUE(m_host) << error;
        m_out.str("");
        m_shell = std::make_unique<shell::Shell>(*m_host, m_out);
    }
    void TearDown() override {
        server().clearFaults();
        server().releaseDelayed();
        m_shell.reset();
        m_host.reset();
        setRequestTimeout(net::kDefaultTimeout);
        support::VeltaroTest::TearDown();
    }

    static void setRequestTimeout(double seconds) {
        for (const auto& name : requestManagerNames())
            requestManagerNamed(name)->setTimeoutInterval(seconds);
    }

    // One shell command; "expect A|B" passes when either text shows; "? COMMAND" is a step that the
    // screen may not offer after a failure (an alert that may or may not be up) and always passes;
    // "sent N" passes when the road's request has reached the server N times since it met the fault.
    bool run(const std::string& line) {
        if (line.rfind("sent ", 0) == 0) {
            const int sent = requestCount(m_path) - m_sentBefore;
            if (sent == std::stoi(line.substr(5))) return true;
            m_out << m_path << " was sent " << sent << " times since the fault\n";
            return false;
        }
        if (line.rfind("? ", 0) == 0) {
            run(line.substr(2));
            return true;
        }
        if (line.rfind("expect ", 0) == 0 && line.find('|') != std::string::npos) {
            std::istringstream texts(line.substr(7));
            for (std::string text; std::getline(texts, text, '|');)
                if (run("expect " + text)) return true;
            return false;
        }
        std::istringstream script(line + "\n");
        return m_shell->runScript(script) == 0;
    }
    // The shell's output so far, ending with the screen as it is now.
    std::string transcript() {
        run("screen");
        return m_out.str();
    }

    void meet(const Road& road, const FaultCase& fault);

    std::ostringstream m_out;
    // The road met and how often its request had been sent before.
    std::string m_path;
    int m_sentBefore = 0;
    std::unique_ptr<shell::AppHost> m_host;
    std::unique_ptr<shell::Shell> m_shell;
};

core::Value stored(const char* key) {
    return core::UserDefaults::standard().objectForKey(key);
}

std::optional<std::string> libraryFile(const char* name) {
    return core::readWholeFile(core::Sandbox::library() + "/" + name);
}

} // namespace

// The road's request meets the fault in an application launched afresh.
void FaultSweepTest::meet(const Road& road, const FaultCase& fault) {
    if (road.publicLogin) {
        auto login = server().publicLogin();
        login.status = "0";
        server().setPublicLogin(login);
    } else {
        // A later launch: the tab bar comes straight after the switch reply.
        core::UserDefaults::standard().setBool(true, "everLaunched");
    }
    bool launchIsFaulted = road.before.empty() && road.send.empty();
    if (!launchIsFaulted) {
        m_host->launch();
        for (const auto& line : road.before)
            ASSERT_TRUE(run(line)) << "before the fault, at '" << line << "':\n" << transcript();
    }

    std::map<std::string, core::Value> before;
    for (const char* key : road.keys)
        before[key] = stored(key);
    std::map<std::string, std::optional<std::string>> filesBefore;
    for (const char* name : road.files)
        filesBefore[name] = libraryFile(name);
    const int sentBefore = requestCount(road.path);
    m_path = road.path;
    m_sentBefore = sentBefore;

    if (fault.fault.kind == Fault::Kind::Delay) setRequestTimeout(kClientTimeout);
    injectFault(road.path, fault.fault);
    if (launchIsFaulted) m_host->launch();
    for (const auto& line : road.send)
        run(line); // a step may fail under the fault; what counts is checked below
    ASSERT_TRUE(core::RunLoop::main().settle(kServerDelay + 5)) << "the application hangs";
    setRequestTimeout(net::kDefaultTimeout);
    ASSERT_GT(requestCount(road.path), sentBefore) << "the road did not send " << road.path;

    EXPECT_FALSE(ui::ProgressHud::shared().isVisible()) << "the indicator outlives the request";
    for (const char* key : road.keys) {
        core::Value now = stored(key);
        if (answerIsLost(road, fault.fault.kind)) {
            EXPECT_EQ(now, before[key]) << key << " changed by a reply that never came";
        } else if (std::string(key) != "date") {
            EXPECT_TRUE(now.isMissing() || now.isString()) << key << " holds " << now.text();
            EXPECT_NE(now.text(), "<null>") << key;
        }
    }

    for (const char* name : road.files) {
        const auto now = libraryFile(name);
        if (answerIsLost(road, fault.fault.kind)) {
            EXPECT_EQ(now, filesBefore[name]) << name << " changed by a reply that never came";
        } else if (now) {
            const auto cache = core::PropertyList::parse(*now);
            EXPECT_TRUE(cache && cache->isArray()) << name << " holds no array:\n" << *now;
        }
    }

    // A reply that never came is no success; a reply of an odd shape may still have carried the road on.
    bool done = road.done && run(std::string("expect ") + road.done);
    if (answerIsLost(road, fault.fault.kind)) {
        EXPECT_FALSE(done) << "a failure shown as success:\n" << transcript();
    }

    server().clearFaults();
    server().releaseDelayed();
    if (done) return;
    run("alert 0"); // whatever the failure showed, if anything
    const bool odd = !answerIsLost(road, fault.fault.kind) && !road.againAfterOddReply.empty();
    for (const auto& line : odd ? road.againAfterOddReply : road.again)
        ASSERT_TRUE(run(line)) << "after the fault was lifted, at '" << line << "':\n" << transcript();
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
}

// Each fault meets a fresh server, home and application, as a test of its own would; one test per road
// keeps down the number of processes where every test runs in one of its own.
TEST_P(FaultSweepTest, TheApplicationSurvivesAndRecovers) {
    const Road& road = roads()[GetParam()];
    bool first = true;
    for (const FaultCase& fault : faultsOf(road)) {
        if (!first) {
            TearDown();
            SetUp();
            ASSERT_TRUE(m_shell) << "no application for the fault " << fault.name;
        }
        first = false;
        SCOPED_TRACE(std::string("fault: ") + fault.name);
        meet(road, fault);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, FaultSweepTest, ::testing::Range<std::size_t>(0, roads().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(roads()[info.param].name);
                         });
