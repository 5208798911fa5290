// Every operation of the request catalogue, sent through its manager to the in-process stand-in
// server: the request that arrives (path, form fields in order, parameter text, signature) and
// the form of the reply that reaches the caller.
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/HTTPRequest/LivingHTTPRequest.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/HTTPRequest/RequestManagerRegistry.h"
#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"
#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/Clock.h"
#include "platform/core/ParamText.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ProgressHud.h"
#include "server/src/SchoolServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Args = std::vector<core::OptText>;
using Success = MHBaseManager::Success;
using Failure = MHBaseManager::Failure;
using Send = std::function<void(const Args&, Success, Failure)>;

// What reaches the caller: a bare array of rows, the envelope, an object of its own keys, or
// bare text (the failure callback, with the text readable from the request operation).
enum class Form { Rows, Envelope, Object, BareText };

struct Case {
    std::string manager;
    std::string operation;
    Send send;
    std::string path;
    // The one form field: a parameter text when keys are given, else the plain value; empty for
    // a request without fields.
    std::string field;
    std::vector<std::string> keys;
    Args args;
    bool isSigned = false;
    Form form = Form::Rows;
    // The values in key order where they differ from the argument order (or are fixed).
    std::optional<Args> wire = std::nullopt;
};

std::string nameOf(Form form) {
    switch (form) {
    case Form::Rows:
        return "rows";
    case Form::Envelope:
        return "envelope";
    case Form::Object:
        return "object";
    case Form::BareText:
        return "bare text";
    }
    return "";
}

auto tk() {
    return TKHTTPManager::sharedInstance();
}
auto hm() {
    return HMHTTPManager::sharedInstance();
}
auto pe() {
    return PersonalHttpRequest::sharedInstance();
}
auto sh() {
    return ShoppingHTTPRequest::sharedInstance();
}
auto sm() {
    return ShopMallHTTPRequest::sharedInstance();
}
auto li() {
    return LivingHTTPRequest::sharedInstance();
}
auto vt() {
    return VTHTTPManager::sharedInstance();
}

constexpr const char* kQB = "AppQuestionBank.asmx/";
constexpr const char* kNews = "NewsWebService.asmx/";
constexpr const char* kClass = "ClassService.asmx/";
constexpr const char* kLive = "LiveService.asmx/";
constexpr const char* kBook = "BookService.asmx/";
constexpr const char* kStudentService = "StudentWebService.asmx/";

std::string at(const char* service, const char* method) {
    return std::string(service) + method;
}

// The walk runs in this order: later rows see what earlier ones changed (an address deleted, an
// order confirmed before it is paid).
std::vector<Case> catalogue() {
    const Form rows = Form::Rows, env = Form::Envelope, obj = Form::Object, bare = Form::BareText;
    return {
        // clang-format off
        // ---- VTHTTPManager
        {"VTHTTPManager", "GetStateshowHud",
         [](const Args&, Success s, Failure f) { vt()->GetStateshowHud(false, s, f); },
         "AppActionName.asmx/GetPublicLogin", "", {}, {}, false, obj},
        {"VTHTTPManager", "GetButtonStatusshowHud",
         [](const Args&, Success s, Failure f) { vt()->GetButtonStatusshowHud(false, s, f); },
         "AppActionName.asmx/GetButtonStatus", "", {}, {}, false, rows},
        {"VTHTTPManager", "getMobileVerifyCodeWithMobile",
         [](const Args& a, Success s, Failure f) { vt()->getMobileVerifyCodeWithMobile(a[0], false, s, f); },
         at(kStudentService, "SendRegCheckMsg"), "Mobile", {}, {"13577778888"}, false, bare},
        {"VTHTTPManager", "customerLoginWithSName",
         [](const Args& a, Success s, Failure f) { vt()->customerLoginWithSName(a[0], a[1], false, s, f); },
         at(kStudentService, "CheckLoginTwo"), "Student", {"SName", "SPassword"}, {"zhangsan", "123456"}, true, rows},
        {"VTHTTPManager", "customerRegisterWithSRealName",
         [](const Args& a, Success s, Failure f) { vt()->customerRegisterWithSRealName(a[0], a[1], a[2], false, s, f); },
         at(kStudentService, "CheckRegisterTwo"), "Student", {"SRealName", "STelephone", "SPassword"}, {"韩梅梅", "13566667777", "hmm12345"}, true,
         rows},
        {"VTHTTPManager", "findPswWithType",
         [](const Args& a, Success s, Failure f) { vt()->findPswWithType(a[0], a[1], false, s, f); },
         at(kStudentService, "SNameOrSTelephoneExistence"), "Student", {"Type", "Code"}, {"S_Name", "lisi"}, false, obj},
        {"VTHTTPManager", "checkPswWithType",
         [](const Args& a, Success s, Failure f) { vt()->checkPswWithType(a[0], a[1], a[2], false, s, f); },
         at(kStudentService, "ChangeUserPass"), "Student", {"Type", "Code", "SPassword"}, {"S_Name", "lisi", "lisi2025"}, false, bare},
        {"VTHTTPManager", "getMyclassWithStudent",
         [](const Args& a, Success s, Failure f) { vt()->getMyclassWithStudent(a[0], false, s, f); },
         at(kClass, "GetMyClass"), "Student", {}, {"10001"}, false, rows},
        {"VTHTTPManager", "getMyclassCourseWithClassId",
         [](const Args& a, Success s, Failure f) { vt()->getMyclassCourseWithClassId(a[0], false, s, f); },
         at(kClass, "GetMyClassCourse"), "ClassId", {}, {"1001"}, false, rows},
        {"VTHTTPManager", "GetLessionUrlWithClassID",
         [](const Args& a, Success s, Failure f) { vt()->GetLessionUrlWithClassID(a[0], a[1], a[2], a[3], false, s, f); },
         at(kClass, "GetLessionIncodeUrl"), "Class", {"ClassID", "CourseID", "LessionID", "Student"}, {"1001", "2001", "4001", "10001"}, false, rows},
        {"VTHTTPManager", "GetMyCourseAndLessonWithCourseId",
         [](const Args& a, Success s, Failure f) { vt()->GetMyCourseAndLessonWithCourseId(a[0], false, s, f); },
         at(kClass, "GetMyCourseAndLesson"), "CourseId", {}, {"2001"}, false, rows},
        {"VTHTTPManager", "OpenID",
         [](const Args& a, Success s, Failure f) { vt()->OpenID(a[0], a[1], false, s, f); },
         at(kStudentService, "CheckThirdAccountLogin"), "Student", {"OpenID", "ThirdType"}, {"6F1A2B3C4D5E6F708192A3B4C5D6E7F8", "QQ"}, true, env},
        {"VTHTTPManager", "Phone",
         [](const Args& a, Success s, Failure f) { vt()->Phone(a[0], a[1], a[2], a[3], false, s, f); },
         at(kStudentService, "BindUserThirdAccount"), "Student", {"UserName", "UserPwd", "OpenID", "ThirdType"}, {"13800138000", "123456",
         "0A1B2C3D4E5F60718293A4B5C6D7E8F9", "QQ"}, true, env},
        {"VTHTTPManager", "UserRealName",
         [](const Args& a, Success s, Failure f) { vt()->UserRealName(a[0], a[1], a[2], a[3], a[4], false, s, f); },
         at(kStudentService, "BindNewUserThirdAccount"), "Student", {"UserRealName", "UserName", "UserPwd", "OpenID", "ThirdType"}, {"新同学",
         "13544445555", "xtx12345", "3901827465", "SINA"}, true, env},

        // ---- TKHTTPManager
        {"TKHTTPManager", "SetSubjectListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->SetSubjectListWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "SetSubjectList"), "Student", {"UserID", "Pro"}, {"10001", "1401"}, false, rows},
        {"TKHTTPManager", "SetChaptersListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->SetChaptersListWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "SetChaptersList"), "Student", {"UserID", "Pro"}, {"10001", "100001"}, false, rows},
        {"TKHTTPManager", "SetChaptersCBelongListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->SetChaptersCBelongListWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "SetChaptersCBelongList"), "Student", {"UserID", "Pro"}, {"10001", "100002"}, false, rows},
        {"TKHTTPManager", "SetKeyPoingListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->SetKeyPoingListWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "SetKeyPoingList"), "Student", {"UserID", "Pro"}, {"10001", "100003"}, false, rows},
        {"TKHTTPManager", "SetTestPaperTypeListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->SetTestPaperTypeListWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "SetTestPaperTypeListInfo"), "Student", {"UserID", "Pro"}, {"10001", "1401"}, false, rows},
        {"TKHTTPManager", "GetUserPeojectWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserPeojectWithUserID(a[0], false, s, f); },
         at(kQB, "GetUserPeoject"), "UserID", {}, {"10001"}, false, rows},
        {"TKHTTPManager", "GetPeojectLeveInfoWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetPeojectLeveInfoWithUserID(a[0], false, s, f); },
         at(kQB, "GetPeojectLeveInfo"), "UserID", {}, {"10001"}, false, rows},
        {"TKHTTPManager", "SubmitUserPeojectWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->SubmitUserPeojectWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "SubmitUserPeoject"), "UserPro", {"UserID", "ProID"}, {"10001", "9002"}, false, env},
        {"TKHTTPManager", "DeleteUserPeojectWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->DeleteUserPeojectWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "DeleteUserPeoject"), "UserPro", {"UserID", "ProID"}, {"10001", "9002"}, false, env},
        {"TKHTTPManager", "GetPredictionScoreWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetPredictionScoreWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "GetPredictionScore"), "Student", {"UserId", "Pro"}, {"10001", "1401"}, false, rows},
        {"TKHTTPManager", "GetQuestionTestIdNumInfoWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->GetQuestionTestIdNumInfoWithUserId(a[0], a[1], false, s, f); },
         at(kQB, "GetQuestionTestIdNumInfo"), "Student", {"UserId", "TestPPKID"}, {"10001", "700002"}, false, rows},
        {"TKHTTPManager", "GetTestPaperAnsSingleWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->GetTestPaperAnsSingleWithUserId(a[0], a[1], a[2], a[3], false, s, f); },
         at(kQB, "GetTestPaperAnsSingle"), "Student", {"UserId", "TestPaperID", "QuestionPKID", "QuesRightAns"}, {"10001", "700002", "500015",
         "C、A、B、"}, false, env},
        {"TKHTTPManager", "GetQuestionNumWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->GetQuestionNumWithUserId(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], false, s, f); },
         at(kQB, "GetQuestionNum"), "Student", {"UserId", "QType", "QCulty", "QIsTop", "NumSId", "NumCId", "NumCCId", "NumKId", "Numval", "Pro"},
         {"10001", "", "", "", "", "100002", "", "", "5", "1401"}, false, rows},
        {"TKHTTPManager", "GetTestPaperTestIdAnsWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->GetTestPaperTestIdAnsWithUserId(a[0], a[1], false, s, f); },
         at(kQB, "GetTestPaperUserAnswerInfo"), "Student", {"UserId", "TestPPKID"}, {"10001", "700001"}, false, rows},
        {"TKHTTPManager", "GetTestPaperUserWrongAnswerInfo",
         [](const Args& a, Success s, Failure f) { tk()->GetTestPaperUserWrongAnswerInfo(a[0], a[1], false, s, f); },
         at(kQB, "GetTestPaperUserWrongAnswerInfo"), "Student", {"UserId", "TestPPKID"}, {"10001", "700001"}, false, rows},
        {"TKHTTPManager", "SetUserQuesCollectWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->SetUserQuesCollectWithUserId(a[0], a[1], false, s, f); },
         at(kQB, "SetUserQuesCollect"), "Student", {"UserId", "QuestPKID"}, {"10001", "500006"}, false, env},
        {"TKHTTPManager", "GetTestPaperAnswerCardWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->GetTestPaperAnswerCardWithUserId(a[0], a[1], false, s, f); },
         at(kQB, "GetTestPaperAnswerCard"), "Student", {"UserId", "TestPPKID"}, {"10001", "700001"}, false, rows},
        {"TKHTTPManager", "GetDaysTestPaperListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetDaysTestPaperListWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetDaysTestPaperListByPage"), "Student", {"UserID", "Pro", "Page"}, {"10001", "1401", "1"}, false, rows},
        {"TKHTTPManager", "GetMonthsTestPaperListWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetMonthsTestPaperListWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetMonthsTestPaperListByPage"), "Student", {"UserID", "Pro", "Page"}, {"10001", "1401", "2"}, false, rows},
        {"TKHTTPManager", "GetUserTestHistoryWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserTestHistoryWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetUserTestHistoryByPage"), "Student", {"UserID", "Pro", "Page"}, {"10001", "1401", "1"}, false, rows},
        {"TKHTTPManager", "SetTestPaperNewWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->SetTestPaperNewWithUserId(a[0], a[1], false, s, f); },
         at(kQB, "SetTestPaperNew"), "Student", {"UserId", "TestPPKID"}, {"10001", "700002"}, false, env},
        {"TKHTTPManager", "GetTestPaperSubmitWithUserId",
         [](const Args& a, Success s, Failure f) { tk()->GetTestPaperSubmitWithUserId(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetTestPaperSubmit"), "Student", {"UserId", "TestPaperID", "TestTime"}, {"10001", "700002", "12:34"}, false, env},
        {"TKHTTPManager", "GetUserCollectTypeByProWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserCollectTypeByProWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "GetUserCollectTypeByPro"), "Student", {"UserID", "Pro"}, {"10001", "1401"}, false, rows},
        {"TKHTTPManager", "GetUserCollectTypeChildWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserCollectTypeChildWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetUserCollectTypeChild"), "Student", {"UserID", "KeyID", "KeyType"}, {"10001", "100001", "1"}, false, rows},
        {"TKHTTPManager", "GetUserWrongTypeByProWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserWrongTypeByProWithUserID(a[0], a[1], false, s, f); },
         at(kQB, "GetUserWrongTypeByPro"), "Student", {"UserID", "Pro"}, {"10001", "1401"}, false, rows},
        {"TKHTTPManager", "GetUserWrongTypeChildWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserWrongTypeChildWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetUserWrongTypeChild"), "Student", {"UserID", "KeyID", "KeyType"}, {"10001", "100001", "1"}, false, rows},
        {"TKHTTPManager", "GetUserWrongQuesInfoWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserWrongQuesInfoWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetUserWrongQuesInfo"), "Student", {"UserID", "KeyID", "KeyType"}, {"10001", "100001", "1"}, false, rows},
        {"TKHTTPManager", "GetUserCollectQuesInfoWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetUserCollectQuesInfoWithUserID(a[0], a[1], a[2], false, s, f); },
         at(kQB, "GetUserCollectQuesInfo"), "Student", {"UserID", "KeyID", "KeyType"}, {"10001", "100001", "1"}, false, rows},
        {"TKHTTPManager", "GetWrongQuestionTestWithUserID",
         [](const Args& a, Success s, Failure f) { tk()->GetWrongQuestionTestWithUserID(a[0], a[1], a[2], a[3], a[4], false, s, f); },
         at(kQB, "GetWrongQuestionTest"), "Student", {"UserID", "KeyID", "KeyType", "Numval", "Pro"}, {"10001", "100001", "1", "5", "1401"}, false,
         rows},

        // ---- HMHTTPManager
        {"HMHTTPManager", "GetGgHomeShowHud",
         [](const Args&, Success s, Failure f) { hm()->GetGgHomeShowHud(false, s, f); },
         at(kNews, "GetIndexBanner"), "", {}, {}, false, rows},
        {"HMHTTPManager", "GetMoreShowHud",
         [](const Args& a, Success s, Failure f) { hm()->GetMoreShowHud(false, a[0], s, f); },
         at(kNews, "GetNewsContent"), "NewsID", {}, {"900001"}, false, rows},
        {"HMHTTPManager", "GetMoreHud",
         [](const Args& a, Success s, Failure f) { hm()->GetMoreHud(false, a[0], s, f); },
         at(kNews, "GetNewsMore"), "NewsID", {}, {"900001"}, false, rows},
        {"HMHTTPManager", "GetClassHud",
         [](const Args&, Success s, Failure f) { hm()->GetClassHud(false, s, f); },
         at(kQB, "GetPeojectLeve"), "CTID", {}, {}, false, rows, Args{"0"}},
        {"HMHTTPManager", "GetClassDetailHeadImageHud",
         [](const Args& a, Success s, Failure f) { hm()->GetClassDetailHeadImageHud(false, a[0], s, f); },
         at(kNews, "GetProBanner"), "ProID", {}, {"14"}, false, rows},
        {"HMHTTPManager", "GetClassLiveTimeHud",
         [](const Args& a, Success s, Failure f) { hm()->GetClassLiveTimeHud(false, a[0], s, f); },
         at(kNews, "GetProLive"), "ProID", {}, {"14"}, false, rows},
        {"HMHTTPManager", "GetClassDetailButtonHud",
         [](const Args& a, Success s, Failure f) { hm()->GetClassDetailButtonHud(false, a[0], s, f); },
         at(kQB, "GetPeojectLeve"), "CTID", {}, {"14"}, false, rows},
        {"HMHTTPManager", "GetClassDetailImgHud",
         [](const Args& a, Success s, Failure f) { hm()->GetClassDetailImgHud(false, a[0], s, f); },
         at(kNews, "GetProPublicClass"), "ProID", {}, {"14"}, false, rows},
        {"HMHTTPManager", "GetClassZixunClassType",
         [](const Args& a, Success s, Failure f) { hm()->GetClassZixunClassType(a[0], a[1], a[2], a[3], false, s, f); },
         at(kNews, "GetNews"), "News", {"ClassType", "ComId", "Page", "Top"}, {"14", "0", "1", "10"}, false, rows},
        {"HMHTTPManager", "GetBigAllClassShowHud",
         [](const Args&, Success s, Failure f) { hm()->GetBigAllClassShowHud(false, s, f); },
         at(kClass, "GetClassPeoject"), "", {}, {}, false, rows},
        {"HMHTTPManager", "GetAllClassShowHud",
         [](const Args& a, Success s, Failure f) { hm()->GetAllClassShowHud(false, a[0], s, f); },
         at(kQB, "GetPeojectLeve"), "CTID", {}, {"0"}, false, rows},
        {"HMHTTPManager", "GetClassSecondColltionTableView",
         [](const Args& a, Success s, Failure f) { hm()->GetClassSecondColltionTableView(a[0], a[1], false, s, f); },
         at(kClass, "GetClassListArr"), "Class", {"Pro", "Page"}, {"14", "1"}, false, rows},
        {"HMHTTPManager", "GetDetalRecomClassShowHud",
         [](const Args& a, Success s, Failure f) { hm()->GetDetalRecomClassShowHud(false, a[0], s, f); },
         at(kClass, "GetClassDetails"), "Class", {"ClassTypeID"}, {"61002"}, false, rows},
        {"HMHTTPManager", "GetDetalRecomClassAreaShowHud",
         [](const Args& a, Success s, Failure f) { hm()->GetDetalRecomClassAreaShowHud(false, a[0], a[1], s, f); },
         at(kClass, "GetClassTypeAreaChild"), "Class", {"ClassID", "ClassTypeArea"}, {"6001", "北京"}, false, rows},
        {"HMHTTPManager", "GetStundentOrderAdressShowHud",
         [](const Args& a, Success s, Failure f) { hm()->GetStundentOrderAdressShowHud(false, a[0], s, f); },
         at(kClass, "GetShoppingAddress"), "Student", {"StudentID"}, {"10001"}, true, rows},
        {"HMHTTPManager", "DeleteStudentOrderAdressShowHud",
         [](const Args& a, Success s, Failure f) { hm()->DeleteStudentOrderAdressShowHud(false, a[0], a[1], s, f); },
         at(kClass, "DeleteShoppingAddress"), "Student", {"StudentID", "AddressID"}, {"10001", "40002"}, true, env},
        {"HMHTTPManager", "SetDefaultStudentOrderAdressShowHud",
         [](const Args& a, Success s, Failure f) { hm()->SetDefaultStudentOrderAdressShowHud(false, a[0], a[1], s, f); },
         at(kClass, "SetShoppingAddressDefault"), "Student", {"StudentID", "AddressID"}, {"10001", "40001"}, true, env},
        {"HMHTTPManager", "EditStudentOrderAdressShowHud",
         [](const Args& a, Success s, Failure f) { hm()->EditStudentOrderAdressShowHud(false, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], s, f); },
         at(kClass, "EditShoppingAddress"), "Student", {"StudentID", "AddressID", "SetName", "SetTel", "SetMail", "SetAddress", "SetDefault",
         "SetPostcode"}, {"10001", "40001", "张三", "13800138000", "zs@example.com", "北京市海淀区中关村大街27号", "100080", "1"}, true, env, Args{"10001",
         "40001", "张三", "13800138000", "zs@example.com", "北京市海淀区中关村大街27号", "1", "100080"}},
        {"HMHTTPManager", "AddStudentOrderAdressShowHud",
         [](const Args& a, Success s, Failure f) { hm()->AddStudentOrderAdressShowHud(false, a[0], a[1], a[2], a[3], a[4], a[5], a[6], s, f); },
         at(kClass, "AddShoppingAddress"), "Student", {"StudentID", "SetName", "SetTel", "SetMail", "SetAddress", "SetPostcode", "SetDefault"},
         {"10001", "李雷", "13911112222", "ll@example.com", "深圳市南山区科技园", "518057", "0"}, true, env},
        {"HMHTTPManager", "getResumeOrderDetailShowHud",
         [](const Args& a, Success s, Failure f) { hm()->getResumeOrderDetailShowHud(false, a[0], a[1], s, f); },
         at(kClass, "GetSingleShoppingOrder"), "Student", {"StudentID", "OrderID"}, {"10001", "50002"}, true, rows},
        {"HMHTTPManager", "GetAllShoppingCartOrderShowHud",
         [](const Args& a, Success s, Failure f) { hm()->GetAllShoppingCartOrderShowHud(false, a[0], s, f); },
         at(kClass, "GetAllShoppingOrder"), "Student", {"StudentID"}, {"10001"}, true, rows},
        {"HMHTTPManager", "resumeOrderShowHud",
         [](const Args& a, Success s, Failure f) { hm()->resumeOrderShowHud(false, a[0], a[1], a[2], s, f); },
         at(kClass, "ConfirmOrder"), "Student", {"StudentID", "OrderID", "AddressID"}, {"10001", "50002", "40001"}, true, rows},
        {"HMHTTPManager", "getLivingModuleListShowHud",
         [](const Args& a, Success s, Failure f) { hm()->getLivingModuleListShowHud(false, a[0], a[1], a[2], s, f); },
         at(kLive, "GetLiveListByPage"), "Student", {"StudentID", "ProID", "Page"}, {"10001", "14", "1"}, true, obj},
        {"HMHTTPManager", "getLiveTypeShowHud",
         [](const Args&, Success s, Failure f) { hm()->getLiveTypeShowHud(false, s, f); },
         at(kLive, "GetLiveType"), "", {}, {}, false, rows},
        {"HMHTTPManager", "orderTheClassShowHud",
         [](const Args& a, Success s, Failure f) { hm()->orderTheClassShowHud(false, a[0], a[1], s, f); },
         at(kLive, "SetLiveBook"), "Student", {"StudentID", "LiveID"}, {"10001", "8006"}, true, env},
        {"HMHTTPManager", "getLiveMainViewShowHud",
         [](const Args& a, Success s, Failure f) { hm()->getLiveMainViewShowHud(false, a[0], s, f); },
         at(kLive, "GetLiveIndex"), "Student", {"StudentID"}, {"10001"}, true, obj},
        {"HMHTTPManager", "setOrderAdressShowHud",
         [](const Args& a, Success s, Failure f) { hm()->setOrderAdressShowHud(false, a[0], a[1], a[2], s, f); },
         at(kClass, "SetOrderAddress"), "Student", {"StudentID", "AddressID", "OrderID"}, {"10001", "40001", "50002"}, true, env},
        {"HMHTTPManager", "successToPayShowHud",
         [](const Args& a, Success s, Failure f) { hm()->successToPayShowHud(false, a[0], s, f); },
         at(kClass, "SetOrderOKByOrderNum"), "Student", {"OrderNum"}, {"VT202406011015300002"}, true, env},
        {"HMHTTPManager", "getBookDetailsWithShowHud",
         [](const Args& a, Success s, Failure f) { hm()->getBookDetailsWithShowHud(false, a[0], s, f); },
         at(kBook, "GetBookDetails"), "Student", {"BookID"}, {"20001"}, true, env},

        // ---- PersonalHttpRequest
        {"PersonalHttpRequest", "GetNowStatusListWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->GetNowStatusListWithStudentID(a[0], false, s, f); },
         at(kStudentService, "GetNowStatusList"), "Student", {"StudentID"}, {"10001"}, true, rows},
        {"PersonalHttpRequest", "GetEducationListWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->GetEducationListWithStudentID(a[0], false, s, f); },
         at(kStudentService, "GetEducationList"), "Student", {"StudentID"}, {"10001"}, true, rows},
        {"PersonalHttpRequest", "GetPapersTypeListWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->GetPapersTypeListWithStudentID(a[0], false, s, f); },
         at(kStudentService, "GetPapersTypeList"), "Student", {"StudentID"}, {"10001"}, true, rows},
        {"PersonalHttpRequest", "GetUserMainInfoWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->GetUserMainInfoWithStudentID(a[0], false, s, f); },
         at(kStudentService, "GetUserMainInfo"), "Student", {"StudentID"}, {"10001"}, true, env},
        {"PersonalHttpRequest", "SetUserPasswordWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserPasswordWithStudentID(a[0], a[1], a[2], false, s, f); },
         at(kStudentService, "SetUserPassword"), "Student", {"StudentID", "OldPassword", "NewPassword"}, {"10001", "123456", "654321"}, true, env},
        {"PersonalHttpRequest", "SetUserRealNameWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserRealNameWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserRealName"), "Student", {"StudentID", "NewRealName"}, {"10001", "张三丰"}, true, env},
        {"PersonalHttpRequest", "SetUserNickNameWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserNickNameWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserNickName"), "Student", {"StudentID", "NewNickName"}, {"10001", "小张'同学"}, true, env},
        {"PersonalHttpRequest", "SetUserIntroWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserIntroWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserIntro"), "Student", {"StudentID", "NewIntro"}, {"10001", "每天进步一点点，{加油}:'冲'"}, true, env},
        {"PersonalHttpRequest", "SetUserBirthdayWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserBirthdayWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserBirthday"), "Student", {"StudentID", "NewBirthday"}, {"10001", "1998-03-15"}, true, env},
        {"PersonalHttpRequest", "SetUserAddressWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserAddressWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserAddress"), "Student", {"StudentID", "NewAddress"}, {"10001", "北京市海淀区\n中关村大街27号"}, true, env},
        {"PersonalHttpRequest", "SetUserMailCodeWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserMailCodeWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserMailCode"), "Student", {"StudentID", "NewMailCode"}, {"10001", "100080"}, true, env},
        {"PersonalHttpRequest", "SetUserQQWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserQQWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserQQ"), "Student", {"StudentID", "NewQQ"}, {"10001", "123456789"}, true, env},
        {"PersonalHttpRequest", "SetUserPapersTypeWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserPapersTypeWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserPapersType"), "Student", {"StudentID", "NewPapersType"}, {"10001", "2"}, true, env},
        {"PersonalHttpRequest", "SetUserPapersNumberWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserPapersNumberWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserPapersNumber"), "Student", {"StudentID", "NewPapersNumber"}, {"10001", "E12345678"}, true, env},
        {"PersonalHttpRequest", "SetUserNowStatusWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserNowStatusWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserNowStatus"), "Student", {"StudentID", "NewNowStatus"}, {"10001", "1"}, true, env},
        {"PersonalHttpRequest", "SetUserEducationWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserEducationWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserEducation"), "Student", {"StudentID", "NewEducation"}, {"10001", "4"}, true, env},
        {"PersonalHttpRequest", "GetAllProjectWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->GetAllProjectWithStudentID(a[0], false, s, f); },
         at(kStudentService, "GetAllProject"), "Student", {"StudentID"}, {"10001"}, true, env},
        {"PersonalHttpRequest", "GetUserProjectWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->GetUserProjectWithStudentID(a[0], false, s, f); },
         at(kStudentService, "GetUserProject"), "Student", {"StudentID"}, {"10001"}, true, env},
        {"PersonalHttpRequest", "SetUserProjectWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserProjectWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SetUserProject"), "Student", {"StudentID", "NewProIDs"}, {"10001", "3,14,40"}, true, env},
        {"PersonalHttpRequest", "SendEmailMsgWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SendEmailMsgWithStudentID(a[0], a[1], false, s, f); },
         at(kStudentService, "SendEmailMsg"), "Student", {"StudentID", "NewEmail"}, {"10001", "new@example.com"}, true, env},
        {"PersonalHttpRequest", "SendPhoneMsgWithPhone",
         [](const Args& a, Success s, Failure f) { pe()->SendPhoneMsgWithPhone(a[0], false, s, f); },
         at(kStudentService, "SendCheckMsgNomal"), "Mobile", {}, {"13522223333"}, true, env},
        {"PersonalHttpRequest", "SetUserEmailWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserEmailWithStudentID(a[0], a[1], a[2], false, s, f); },
         at(kStudentService, "SetUserEmail"), "Student", {"StudentID", "Password", "NewEmail"}, {"10001", "new@example.com", "654321"}, true, env,
         Args{"10001", "654321", "new@example.com"}},
        {"PersonalHttpRequest", "SetUserPhoneWithStudentID",
         [](const Args& a, Success s, Failure f) { pe()->SetUserPhoneWithStudentID(a[0], a[1], a[2], false, s, f); },
         at(kStudentService, "SetUserPhone"), "Student", {"StudentID", "Password", "NewPhone"}, {"10001", "13522223333", "654321"}, true, env,
         Args{"10001", "654321", "13522223333"}},

        // ---- ShoppingHTTPRequest
        {"ShoppingHTTPRequest", "ShopStudentID",
         [](const Args& a, Success s, Failure f) { sh()->ShopStudentID(a[0], false, s, f); },
         at(kClass, "GetShoppingCartArr"), "Student", {"StudentID"}, {"10001"}, true, rows},
        {"ShoppingHTTPRequest", "addShopStudentID",
         [](const Args& a, Success s, Failure f) { sh()->addShopStudentID(a[0], a[1], a[2], a[3], false, s, f); },
         at(kClass, "AddToShoppingCart"), "Student", {"StudentID", "ProductID", "ProductNum", "ProductType"}, {"10001", "20006", "2", "C"}, true,
         env},
        {"ShoppingHTTPRequest", "deleteShopStudentID",
         [](const Args& a, Success s, Failure f) { sh()->deleteShopStudentID(a[0], a[1], false, s, f); },
         at(kClass, "DeleteShoppingCart"), "Student", {"StudentID", "ShopingCartID"}, {"10001", "30002,30003"}, true, env},
        {"ShoppingHTTPRequest", "submitOrderWithStudentID",
         [](const Args& a, Success s, Failure f) { sh()->submitOrderWithStudentID(a[0], a[1], a[2], false, s, f); },
         at(kClass, "SubmitOrders"), "Student", {"StudentID", "ShopingCartID", "SystemName"}, {"10001", "30001", "来自iOS"}, true, env},
        {"ShoppingHTTPRequest", "GenerateOrdersStudentID",
         [](const Args& a, Success s, Failure f) { sh()->GenerateOrdersStudentID(a[0], a[1], a[2], false, s, f); },
         at(kClass, "SubmitBuy"), "Student", {"StudentID", "ProductID", "SystemName"}, {"10001", "20001.2", "来自iOS"}, true, env},

        // ---- ShopMallHTTPRequest
        {"ShopMallHTTPRequest", "GetShopBookTypeShow",
         [](const Args&, Success s, Failure f) { sm()->GetShopBookTypeShow(false, s, f); },
         at(kBook, "GetBookType"), "", {}, {}, false, env},
        {"ShopMallHTTPRequest", "GetShopBookIndexShow",
         [](const Args&, Success s, Failure f) { sm()->GetShopBookIndexShow(false, s, f); },
         at(kBook, "GetBookIndex"), "", {}, {}, false, env},
        {"ShopMallHTTPRequest", "HotBookPage",
         [](const Args& a, Success s, Failure f) { sm()->HotBookPage(a[0], false, s, f); },
         at(kBook, "GetHotBookByPage"), "Student", {"Page"}, {"2"}, true, env},
        {"ShopMallHTTPRequest", "GetBookListByPageProID",
         [](const Args& a, Success s, Failure f) { sm()->GetBookListByPageProID(a[0], a[1], false, s, f); },
         at(kBook, "GetBookListByPage"), "Student", {"ProID", "Page"}, {"1", "2"}, true, env},
        {"ShopMallHTTPRequest", "getBookNumWithUserID",
         [](const Args& a, Success s, Failure f) { sm()->getBookNumWithUserID(a[0], false, s, f); },
         at(kBook, "GetShopingCartBookNum"), "Student", {"StudentID"}, {"10001"}, true, env},

        // ---- LivingHTTPRequest
        {"LivingHTTPRequest", "liveDetailStudentID",
         [](const Args& a, Success s, Failure f) { li()->liveDetailStudentID(a[0], a[1], false, s, f); },
         at(kLive, "GetLiveDetails"), "Student", {"StudentID", "LiveID"}, {"10001", "8001"}, true, obj},
        {"LivingHTTPRequest", "orderTheClassShowHud",
         [](const Args& a, Success s, Failure f) { li()->orderTheClassShowHud(false, a[0], a[1], s, f); },
         at(kLive, "SetLiveBook"), "Student", {"StudentID", "LiveID"}, {"10001", "8008"}, true, env},
        // clang-format on
    };
}

struct Outcome {
    bool done = false;
    bool succeeded = false;
    core::Value reply;
    std::string raw;
};

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.reset();
        m_clock = std::make_shared<core::ManualClock>();
        loop.setClock(m_clock);
        ui::ProgressHud::shared().reset();
        m_server = std::make_unique<server::SchoolServer>();
        ASSERT_TRUE(m_server->start()) << m_server->lastError();
        // Lives are staged against the clock the client uses.
        m_server->setNow(loop.now());
        MHBaseManager::setServiceBaseAddress(m_server->baseUrl());
    }

    void TearDown() override {
        core::RunLoop::main().settle();
        if (m_server) {
            // A request without its field is refused for that, not for its signature.
            for (const auto& entry : m_server->requestLog())
                EXPECT_NE(entry.refusal.rfind("MD5code", 0), 0u) << "signature refused: " << entry.path;
        }
        core::RunLoop::main().reset();
        m_server.reset();
    }

    Outcome run(const Send& send, const Args& args) {
        Outcome outcome;
        send(
            args,
            [&outcome](const net::RequestOperation& operation, const core::Value& reply) {
                outcome = {true, true, reply, operation.responseString()};
            },
            [&outcome](const net::RequestOperation& operation, const net::Error&) {
                outcome = {true, false, core::Value(), operation.responseString()};
            });
        core::RunLoop::main().runUntil([&] { return outcome.done; });
        return outcome;
    }

    std::shared_ptr<core::ManualClock> m_clock;
    std::unique_ptr<server::SchoolServer> m_server;
};

// The form fields the catalogue row promises for the case, in order.
server::FormFields expectedForm(const Case& row) {
    const Args& values = row.wire ? *row.wire : row.args;
    server::FormFields form;
    if (row.field.empty()) return form;
    const std::string value =
        row.keys.empty() ? values.at(0).value_or("") : core::paramText(row.keys, values);
    form.emplace_back(row.field, value);
    if (row.isSigned) form.emplace_back("MD5code", core::requestSignature(value));
    return form;
}

TEST_F(CatalogueTest, EveryOperationReachesItsMethodAndParses) {
    for (const Case& row : catalogue()) {
        SCOPED_TRACE(row.manager + " " + row.operation);
        m_server->clearRequestLog();
        const Outcome outcome = run(row.send, row.args);
        ASSERT_TRUE(outcome.done);

        const auto log = m_server->requestLog();
        ASSERT_EQ(log.size(), 1u);
        const auto& request = log.front();
        EXPECT_EQ(request.path, row.path);
        EXPECT_EQ(request.httpMethod, "POST");
        EXPECT_EQ(request.form, expectedForm(row));
        if (!row.keys.empty()) {
            EXPECT_EQ(request.paramKeys, row.keys);
        }
        EXPECT_EQ(request.signatureOk, row.isSigned ? std::optional<bool>(true) : std::nullopt);
        EXPECT_EQ(request.refusal, "");

        if (row.form == Form::BareText) {
            EXPECT_FALSE(outcome.succeeded) << "bare text reaches the failure callback";
            EXPECT_FALSE(outcome.raw.empty());
            continue;
        }
        ASSERT_TRUE(outcome.succeeded) << nameOf(row.form) << " expected, got: " << outcome.raw;
        switch (row.form) {
        case Form::Rows:
            EXPECT_TRUE(outcome.reply.isArray()) << outcome.raw;
            break;
        case Form::Envelope:
            EXPECT_TRUE(outcome.reply.isObject() && outcome.reply["ResultState"].isString()) << outcome.raw;
            break;
        case Form::Object:
            EXPECT_TRUE(outcome.reply.isObject() && outcome.reply["ResultState"].isMissing()) << outcome.raw;
            break;
        case Form::BareText:
            break;
        }
    }
}

// Each manager's table holds exactly the operations of the walk, and the shell reaches every one
// of them by name with the same arguments.
TEST_F(CatalogueTest, EveryOperationIsReachableByName) {
    const auto rows = catalogue();
    for (const std::string name : {"VTHTTPManager", "TKHTTPManager", "HMHTTPManager", "PersonalHttpRequest",
                                   "ShoppingHTTPRequest", "ShopMallHTTPRequest", "LivingHTTPRequest"}) {
        const auto manager = requestManagerNamed(name);
        ASSERT_NE(manager, nullptr) << name;
        std::size_t walked = 0;
        for (const Case& row : rows)
            if (row.manager == name) ++walked;
        EXPECT_EQ(manager->catalogueRows().size(), walked) << name;
    }
    for (const Case& row : rows) {
        SCOPED_TRACE(row.manager + " " + row.operation);
        m_server->clearRequestLog();
        const Send byName = [&row](const Args& args, Success s, Failure f) {
            EXPECT_TRUE(requestManagerNamed(row.manager)->sendByName(row.operation, args, false, s, f));
        };
        run(byName, row.args);
        const auto log = m_server->requestLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.front().form, expectedForm(row));
    }
}

// Requests meant to be the same are the same, byte for byte.
TEST_F(CatalogueTest, TwinOperationsSendIdenticalRequests) {
    const auto bodyOf = [&](const Send& send, const Args& args) {
        m_server->clearRequestLog();
        run(send, args);
        const auto log = m_server->requestLog();
        return log.empty() ? std::string() : log.front().path + "?" + log.front().body;
    };
    const Args booking{"10001", "8009"};
    EXPECT_EQ(bodyOf([](const Args& a, Success s,
                        Failure f) { hm()->orderTheClassShowHud(false, a[0], a[1], s, f); },
                     booking),
              bodyOf([](const Args& a, Success s,
                        Failure f) { li()->orderTheClassShowHud(false, a[0], a[1], s, f); },
                     booking));
    const std::string detailButton = bodyOf(
        [](const Args& a, Success s, Failure f) { hm()->GetClassDetailButtonHud(false, a[0], s, f); }, {"0"});
    EXPECT_EQ(detailButton,
              bodyOf([](const Args& a, Success s, Failure f) { hm()->GetAllClassShowHud(false, a[0], s, f); },
                     {"0"}));
    EXPECT_EQ(detailButton,
              bodyOf([](const Args&, Success s, Failure f) { hm()->GetClassHud(false, s, f); }, {}));
}

// Absent is not empty: "(null)" inside a parameter text, signed as sent; no field at all for an
// absent plain argument.
TEST_F(CatalogueTest, AbsentArguments) {
    m_server->clearRequestLog();
    run([](const Args& a, Success s, Failure f) { sh()->ShopStudentID(a[0], false, s, f); }, {std::nullopt});
    auto log = m_server->requestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.front().form.at(0).second, "{'StudentID':'(null)'}");
    EXPECT_EQ(log.front().signatureOk, std::optional<bool>(true));

    m_server->clearRequestLog();
    const Outcome outcome =
        run([](const Args& a, Success s, Failure f) { pe()->SendPhoneMsgWithPhone(a[0], false, s, f); },
            {std::nullopt});
    EXPECT_FALSE(outcome.succeeded);
    log = m_server->requestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log.front().form.empty());
}

TEST_F(CatalogueTest, ManagersAcceptPlainTextOnly) {
    m_server->setFault("BookService.asmx/GetBookType",
                       server::Fault::of(server::Fault::Kind::WrongContentType));
    const Outcome outcome =
        run([](const Args&, Success s, Failure f) { sm()->GetShopBookTypeShow(false, s, f); }, {});
    EXPECT_FALSE(outcome.succeeded);
}

} // namespace
