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
#include "server/SchoolServer.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A sample of one operation: its typed call, the arguments it is sent with and the form of the
// reply. What the request must look like comes from the operation's catalogue row.
struct Case {
    // Together with operation this is the key that walk() matches against the registry. Both are
    // needed because orderTheClassShowHud exists under HMHTTPManager and LivingHTTPRequest. The
    // spelling must equal the registry's name exactly, or the row is reported without a sample and
    // the sample without a row.
    std::string manager;
    std::string operation;
    // Forwards the arguments to the typed method by position. The lambdas capture nothing and
    // fetch the manager when they run, so building the table sends nothing and needs no server.
    Send send;
    // Listed in the order of the typed method's parameters, which can differ from the order of the
    // keys on the wire. The lambdas index without a bounds check, so the list needs an element for
    // every index used. An empty string is a present value, while nullopt means absent.
    Args args;
    Form form = Form::Rows;
    // The values in key order where they differ from the argument order (or are fixed).
    std::optional<Args> wire = std::nullopt;
};

std::string nameOf(Form form) {
    // There is no default label, so compilers that check enum switches can point out a new form
    // that has no name here. The return after the switch only gives the function a result for a
    // value outside the enumerators.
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

// These short accessors keep each sample on one line. Each returns what sharedInstance() gives, so
// the typed calls and the calls by name are meant to go through the managers the application
// itself uses.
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

// One sample per operation, in the order of the managers' tables: the walk follows the tables, and
// later rows see what earlier ones changed (an address deleted, an order confirmed before it is paid).
std::vector<Case> samples() {
    // Short aliases for the last column. The form describes what the callback receives, not what
    // the server method is about, so two methods that both save something can still differ here.
    const Form rows = Form::Rows, env = Form::Envelope, obj = Form::Object, bare = Form::BareText;
    return {
        // clang-format off
        // ---- VTHTTPManager
        {"VTHTTPManager", "GetStateshowHud", [](const Args&, Success s, Failure f) { vt()->GetStateshowHud(false, s, f); }, {}, obj},
        {"VTHTTPManager", "GetButtonStatusshowHud", [](const Args&, Success s, Failure f) { vt()->GetButtonStatusshowHud(false, s, f); }, {}, rows},
        {"VTHTTPManager", "getMobileVerifyCodeWithMobile", [](const Args& a, Success s, Failure f) { vt()->getMobileVerifyCodeWithMobile(a[0], false, s, f); }, {"13577778888"}, bare},
        {"VTHTTPManager", "customerLoginWithSName", [](const Args& a, Success s, Failure f) { vt()->customerLoginWithSName(a[0], a[1], false, s, f); }, {"zhangsan", "123456"}, rows},
        {"VTHTTPManager", "customerRegisterWithSRealName", [](const Args& a, Success s, Failure f) { vt()->customerRegisterWithSRealName(a[0], a[1], a[2], false, s, f); }, {"韩梅梅", "13566667777", "hmm12345"}, rows},
        {"VTHTTPManager", "findPswWithType", [](const Args& a, Success s, Failure f) { vt()->findPswWithType(a[0], a[1], false, s, f); }, {"S_Name", "lisi"}, obj},
        {"VTHTTPManager", "checkPswWithType", [](const Args& a, Success s, Failure f) { vt()->checkPswWithType(a[0], a[1], a[2], false, s, f); }, {"S_Name", "lisi", "lisi2025"}, bare},
        {"VTHTTPManager", "getMyclassWithStudent", [](const Args& a, Success s, Failure f) { vt()->getMyclassWithStudent(a[0], false, s, f); }, {"10001"}, rows},
        {"VTHTTPManager", "getMyclassCourseWithClassId", [](const Args& a, Success s, Failure f) { vt()->getMyclassCourseWithClassId(a[0], false, s, f); }, {"1001"}, rows},
        {"VTHTTPManager", "GetLessionUrlWithClassID", [](const Args& a, Success s, Failure f) { vt()->GetLessionUrlWithClassID(a[0], a[1], a[2], a[3], false, s, f); }, {"1001", "2001", "4001", "10001"}, rows},
        {"VTHTTPManager", "GetMyCourseAndLessonWithCourseId", [](const Args& a, Success s, Failure f) { vt()->GetMyCourseAndLessonWithCourseId(a[0], false, s, f); }, {"2001"}, rows},
        {"VTHTTPManager", "OpenID", [](const Args& a, Success s, Failure f) { vt()->OpenID(a[0], a[1], false, s, f); }, {"6F1A2B3C4D5E6F708192A3B4C5D6E7F8", "QQ"}, env},
        {"VTHTTPManager", "Phone", [](const Args& a, Success s, Failure f) { vt()->Phone(a[0], a[1], a[2], a[3], false, s, f); }, {"13800138000", "123456", "0A1B2C3D4E5F60718293A4B5C6D7E8F9", "QQ"}, env},
        {"VTHTTPManager", "UserRealName", [](const Args& a, Success s, Failure f) { vt()->UserRealName(a[0], a[1], a[2], a[3], a[4], false, s, f); }, {"新同学", "13544445555", "xtx12345", "3901827465", "SINA"}, env},

        // ---- TKHTTPManager
        {"TKHTTPManager", "SetSubjectListWithUserID", [](const Args& a, Success s, Failure f) { tk()->SetSubjectListWithUserID(a[0], a[1], false, s, f); }, {"10001", "1401"}, rows},
        {"TKHTTPManager", "SetChaptersListWithUserID", [](const Args& a, Success s, Failure f) { tk()->SetChaptersListWithUserID(a[0], a[1], false, s, f); }, {"10001", "100001"}, rows},
        {"TKHTTPManager", "SetChaptersCBelongListWithUserID", [](const Args& a, Success s, Failure f) { tk()->SetChaptersCBelongListWithUserID(a[0], a[1], false, s, f); }, {"10001", "100002"}, rows},
        {"TKHTTPManager", "SetKeyPoingListWithUserID", [](const Args& a, Success s, Failure f) { tk()->SetKeyPoingListWithUserID(a[0], a[1], false, s, f); }, {"10001", "100003"}, rows},
        {"TKHTTPManager", "SetTestPaperTypeListWithUserID", [](const Args& a, Success s, Failure f) { tk()->SetTestPaperTypeListWithUserID(a[0], a[1], false, s, f); }, {"10001", "1401"}, rows},
        {"TKHTTPManager", "GetUserPeojectWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserPeojectWithUserID(a[0], false, s, f); }, {"10001"}, rows},
        {"TKHTTPManager", "GetPeojectLeveInfoWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetPeojectLeveInfoWithUserID(a[0], false, s, f); }, {"10001"}, rows},
        {"TKHTTPManager", "SubmitUserPeojectWithUserID", [](const Args& a, Success s, Failure f) { tk()->SubmitUserPeojectWithUserID(a[0], a[1], false, s, f); }, {"10001", "9002"}, env},
        {"TKHTTPManager", "DeleteUserPeojectWithUserID", [](const Args& a, Success s, Failure f) { tk()->DeleteUserPeojectWithUserID(a[0], a[1], false, s, f); }, {"10001", "9002"}, env},
        {"TKHTTPManager", "GetPredictionScoreWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetPredictionScoreWithUserID(a[0], a[1], false, s, f); }, {"10001", "1401"}, rows},
        {"TKHTTPManager", "GetQuestionTestIdNumInfoWithUserId", [](const Args& a, Success s, Failure f) { tk()->GetQuestionTestIdNumInfoWithUserId(a[0], a[1], false, s, f); }, {"10001", "700002"}, rows},
        {"TKHTTPManager", "GetTestPaperAnsSingleWithUserId", [](const Args& a, Success s, Failure f) { tk()->GetTestPaperAnsSingleWithUserId(a[0], a[1], a[2], a[3], false, s, f); }, {"10001", "700002", "500015", "C、A、B、"}, env},
        {"TKHTTPManager", "GetQuestionNumWithUserId", [](const Args& a, Success s, Failure f) { tk()->GetQuestionNumWithUserId(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], false, s, f); }, {"10001", "", "", "", "", "100002", "", "", "5", "1401"}, rows},
        {"TKHTTPManager", "GetTestPaperTestIdAnsWithUserId", [](const Args& a, Success s, Failure f) { tk()->GetTestPaperTestIdAnsWithUserId(a[0], a[1], false, s, f); }, {"10001", "700001"}, rows},
        {"TKHTTPManager", "GetTestPaperUserWrongAnswerInfo", [](const Args& a, Success s, Failure f) { tk()->GetTestPaperUserWrongAnswerInfo(a[0], a[1], false, s, f); }, {"10001", "700001"}, rows},
        {"TKHTTPManager", "SetUserQuesCollectWithUserId", [](const Args& a, Success s, Failure f) { tk()->SetUserQuesCollectWithUserId(a[0], a[1], false, s, f); }, {"10001", "500006"}, env},
        {"TKHTTPManager", "GetTestPaperAnswerCardWithUserId", [](const Args& a, Success s, Failure f) { tk()->GetTestPaperAnswerCardWithUserId(a[0], a[1], false, s, f); }, {"10001", "700001"}, rows},
        {"TKHTTPManager", "GetDaysTestPaperListWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetDaysTestPaperListWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "1401", "1"}, rows},
        {"TKHTTPManager", "GetMonthsTestPaperListWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetMonthsTestPaperListWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "1401", "2"}, rows},
        {"TKHTTPManager", "GetUserTestHistoryWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserTestHistoryWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "1401", "1"}, rows},
        {"TKHTTPManager", "SetTestPaperNewWithUserId", [](const Args& a, Success s, Failure f) { tk()->SetTestPaperNewWithUserId(a[0], a[1], false, s, f); }, {"10001", "700002"}, env},
        {"TKHTTPManager", "GetTestPaperSubmitWithUserId", [](const Args& a, Success s, Failure f) { tk()->GetTestPaperSubmitWithUserId(a[0], a[1], a[2], false, s, f); }, {"10001", "700002", "12:34"}, env},
        {"TKHTTPManager", "GetUserCollectTypeByProWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserCollectTypeByProWithUserID(a[0], a[1], false, s, f); }, {"10001", "1401"}, rows},
        {"TKHTTPManager", "GetUserCollectTypeChildWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserCollectTypeChildWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "100001", "1"}, rows},
        {"TKHTTPManager", "GetUserWrongTypeByProWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserWrongTypeByProWithUserID(a[0], a[1], false, s, f); }, {"10001", "1401"}, rows},
        {"TKHTTPManager", "GetUserWrongTypeChildWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserWrongTypeChildWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "100001", "1"}, rows},
        {"TKHTTPManager", "GetUserWrongQuesInfoWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserWrongQuesInfoWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "100001", "1"}, rows},
        {"TKHTTPManager", "GetUserCollectQuesInfoWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetUserCollectQuesInfoWithUserID(a[0], a[1], a[2], false, s, f); }, {"10001", "100001", "1"}, rows},
        {"TKHTTPManager", "GetWrongQuestionTestWithUserID", [](const Args& a, Success s, Failure f) { tk()->GetWrongQuestionTestWithUserID(a[0], a[1], a[2], a[3], a[4], false, s, f); }, {"10001", "100001", "1", "5", "1401"}, rows},

        // ---- HMHTTPManager
        {"HMHTTPManager", "GetGgHomeShowHud", [](const Args&, Success s, Failure f) { hm()->GetGgHomeShowHud(false, s, f); }, {}, rows},
        {"HMHTTPManager", "GetMoreShowHud", [](const Args& a, Success s, Failure f) { hm()->GetMoreShowHud(false, a[0], s, f); }, {"900001"}, rows},
        {"HMHTTPManager", "GetMoreHud", [](const Args& a, Success s, Failure f) { hm()->GetMoreHud(false, a[0], s, f); }, {"900001"}, rows},
        {"HMHTTPManager", "GetClassHud", [](const Args&, Success s, Failure f) { hm()->GetClassHud(false, s, f); }, {}, rows, Args{"0"}},
        {"HMHTTPManager", "GetClassDetailHeadImageHud", [](const Args& a, Success s, Failure f) { hm()->GetClassDetailHeadImageHud(false, a[0], s, f); }, {"14"}, rows},
        {"HMHTTPManager", "GetClassLiveTimeHud", [](const Args& a, Success s, Failure f) { hm()->GetClassLiveTimeHud(false, a[0], s, f); }, {"14"}, rows},
        {"HMHTTPManager", "GetClassDetailButtonHud", [](const Args& a, Success s, Failure f) { hm()->GetClassDetailButtonHud(false, a[0], s, f); }, {"14"}, rows},
        {"HMHTTPManager", "GetClassDetailImgHud", [](const Args& a, Success s, Failure f) { hm()->GetClassDetailImgHud(false, a[0], s, f); }, {"14"}, rows},
        {"HMHTTPManager", "GetClassZixunClassType", [](const Args& a, Success s, Failure f) { hm()->GetClassZixunClassType(a[0], a[1], a[2], a[3], false, s, f); }, {"14", "0", "1", "10"}, rows},
        {"HMHTTPManager", "GetBigAllClassShowHud", [](const Args&, Success s, Failure f) { hm()->GetBigAllClassShowHud(false, s, f); }, {}, rows},
        {"HMHTTPManager", "GetAllClassShowHud", [](const Args& a, Success s, Failure f) { hm()->GetAllClassShowHud(false, a[0], s, f); }, {"0"}, rows},
        {"HMHTTPManager", "GetClassSecondColltionTableView", [](const Args& a, Success s, Failure f) { hm()->GetClassSecondColltionTableView(a[0], a[1], false, s, f); }, {"14", "1"}, rows},
        {"HMHTTPManager", "GetDetalRecomClassShowHud", [](const Args& a, Success s, Failure f) { hm()->GetDetalRecomClassShowHud(false, a[0], s, f); }, {"61002"}, rows},
        {"HMHTTPManager", "GetDetalRecomClassAreaShowHud", [](const Args& a, Success s, Failure f) { hm()->GetDetalRecomClassAreaShowHud(false, a[0], a[1], s, f); }, {"6001", "北京"}, rows},
        {"HMHTTPManager", "GetStundentOrderAdressShowHud", [](const Args& a, Success s, Failure f) { hm()->GetStundentOrderAdressShowHud(false, a[0], s, f); }, {"10001"}, rows},
        {"HMHTTPManager", "DeleteStudentOrderAdressShowHud", [](const Args& a, Success s, Failure f) { hm()->DeleteStudentOrderAdressShowHud(false, a[0], a[1], s, f); }, {"10001", "40002"}, env},
        {"HMHTTPManager", "SetDefaultStudentOrderAdressShowHud", [](const Args& a, Success s, Failure f) { hm()->SetDefaultStudentOrderAdressShowHud(false, a[0], a[1], s, f); }, {"10001", "40001"}, env},
        {"HMHTTPManager", "EditStudentOrderAdressShowHud", [](const Args& a, Success s, Failure f) { hm()->EditStudentOrderAdressShowHud(false, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], s, f); }, {"10001", "40001", "张三", "13800138000", "zs@example.com", "北京市海淀区中关村大街27号", "100080", "1"}, env, Args{"10001", "40001", "张三", "13800138000", "zs@example.com", "北京市海淀区中关村大街27号", "1", "100080"}},
        {"HMHTTPManager", "AddStudentOrderAdressShowHud", [](const Args& a, Success s, Failure f) { hm()->AddStudentOrderAdressShowHud(false, a[0], a[1], a[2], a[3], a[4], a[5], a[6], s, f); }, {"10001", "李雷", "13911112222", "ll@example.com", "深圳市南山区科技园", "518057", "0"}, env},
        {"HMHTTPManager", "getResumeOrderDetailShowHud", [](const Args& a, Success s, Failure f) { hm()->getResumeOrderDetailShowHud(false, a[0], a[1], s, f); }, {"10001", "50002"}, rows},
        {"HMHTTPManager", "GetAllShoppingCartOrderShowHud", [](const Args& a, Success s, Failure f) { hm()->GetAllShoppingCartOrderShowHud(false, a[0], s, f); }, {"10001"}, rows},
        {"HMHTTPManager", "resumeOrderShowHud", [](const Args& a, Success s, Failure f) { hm()->resumeOrderShowHud(false, a[0], a[1], a[2], s, f); }, {"10001", "50002", "40001"}, rows},
        {"HMHTTPManager", "getLivingModuleListShowHud", [](const Args& a, Success s, Failure f) { hm()->getLivingModuleListShowHud(false, a[0], a[1], a[2], s, f); }, {"10001", "14", "1"}, obj},
        {"HMHTTPManager", "getLiveTypeShowHud", [](const Args&, Success s, Failure f) { hm()->getLiveTypeShowHud(false, s, f); }, {}, rows},
        {"HMHTTPManager", "orderTheClassShowHud", [](const Args& a, Success s, Failure f) { hm()->orderTheClassShowHud(false, a[0], a[1], s, f); }, {"10001", "8006"}, env},
        {"HMHTTPManager", "getLiveMainViewShowHud", [](const Args& a, Success s, Failure f) { hm()->getLiveMainViewShowHud(false, a[0], s, f); }, {"10001"}, obj},
        {"HMHTTPManager", "setOrderAdressShowHud", [](const Args& a, Success s, Failure f) { hm()->setOrderAdressShowHud(false, a[0], a[1], a[2], s, f); }, {"10001", "40001", "50002"}, env},
        {"HMHTTPManager", "successToPayShowHud", [](const Args& a, Success s, Failure f) { hm()->successToPayShowHud(false, a[0], s, f); }, {"VT202406011015300002"}, env},
        {"HMHTTPManager", "getBookDetailsWithShowHud", [](const Args& a, Success s, Failure f) { hm()->getBookDetailsWithShowHud(false, a[0], s, f); }, {"20001"}, env},

        // ---- PersonalHttpRequest
        {"PersonalHttpRequest", "GetNowStatusListWithStudentID", [](const Args& a, Success s, Failure f) { pe()->GetNowStatusListWithStudentID(a[0], false, s, f); }, {"10001"}, rows},
        {"PersonalHttpRequest", "GetEducationListWithStudentID", [](const Args& a, Success s, Failure f) { pe()->GetEducationListWithStudentID(a[0], false, s, f); }, {"10001"}, rows},
        {"PersonalHttpRequest", "GetPapersTypeListWithStudentID", [](const Args& a, Success s, Failure f) { pe()->GetPapersTypeListWithStudentID(a[0], false, s, f); }, {"10001"}, rows},
        {"PersonalHttpRequest", "GetUserMainInfoWithStudentID", [](const Args& a, Success s, Failure f) { pe()->GetUserMainInfoWithStudentID(a[0], false, s, f); }, {"10001"}, env},
        {"PersonalHttpRequest", "SetUserPasswordWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserPasswordWithStudentID(a[0], a[1], a[2], false, s, f); }, {"10001", "123456", "654321"}, env},
        {"PersonalHttpRequest", "SetUserRealNameWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserRealNameWithStudentID(a[0], a[1], false, s, f); }, {"10001", "张三丰"}, env},
        {"PersonalHttpRequest", "SetUserNickNameWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserNickNameWithStudentID(a[0], a[1], false, s, f); }, {"10001", "小张'同学"}, env},
        {"PersonalHttpRequest", "SetUserIntroWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserIntroWithStudentID(a[0], a[1], false, s, f); }, {"10001", "每天进步一点点，{加油}:'冲'"}, env},
        {"PersonalHttpRequest", "SetUserBirthdayWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserBirthdayWithStudentID(a[0], a[1], false, s, f); }, {"10001", "1998-03-15"}, env},
        {"PersonalHttpRequest", "SetUserAddressWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserAddressWithStudentID(a[0], a[1], false, s, f); }, {"10001", "北京市海淀区\n中关村大街27号"}, env},
        {"PersonalHttpRequest", "SetUserMailCodeWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserMailCodeWithStudentID(a[0], a[1], false, s, f); }, {"10001", "100080"}, env},
        {"PersonalHttpRequest", "SetUserQQWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserQQWithStudentID(a[0], a[1], false, s, f); }, {"10001", "123456789"}, env},
        {"PersonalHttpRequest", "SetUserPapersTypeWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserPapersTypeWithStudentID(a[0], a[1], false, s, f); }, {"10001", "2"}, env},
        {"PersonalHttpRequest", "SetUserPapersNumberWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserPapersNumberWithStudentID(a[0], a[1], false, s, f); }, {"10001", "E12345678"}, env},
        {"PersonalHttpRequest", "SetUserNowStatusWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserNowStatusWithStudentID(a[0], a[1], false, s, f); }, {"10001", "1"}, env},
        {"PersonalHttpRequest", "SetUserEducationWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserEducationWithStudentID(a[0], a[1], false, s, f); }, {"10001", "4"}, env},
        {"PersonalHttpRequest", "GetAllProjectWithStudentID", [](const Args& a, Success s, Failure f) { pe()->GetAllProjectWithStudentID(a[0], false, s, f); }, {"10001"}, env},
        {"PersonalHttpRequest", "GetUserProjectWithStudentID", [](const Args& a, Success s, Failure f) { pe()->GetUserProjectWithStudentID(a[0], false, s, f); }, {"10001"}, env},
        {"PersonalHttpRequest", "SetUserProjectWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserProjectWithStudentID(a[0], a[1], false, s, f); }, {"10001", "3,14,40"}, env},
        {"PersonalHttpRequest", "SendEmailMsgWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SendEmailMsgWithStudentID(a[0], a[1], false, s, f); }, {"10001", "new@example.com"}, env},
        {"PersonalHttpRequest", "SendPhoneMsgWithPhone", [](const Args& a, Success s, Failure f) { pe()->SendPhoneMsgWithPhone(a[0], false, s, f); }, {"13522223333"}, env},
        {"PersonalHttpRequest", "SetUserEmailWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserEmailWithStudentID(a[0], a[1], a[2], false, s, f); }, {"10001", "new@example.com", "654321"}, env, Args{"10001", "654321", "new@example.com"}},
        {"PersonalHttpRequest", "SetUserPhoneWithStudentID", [](const Args& a, Success s, Failure f) { pe()->SetUserPhoneWithStudentID(a[0], a[1], a[2], false, s, f); }, {"10001", "13522223333", "654321"}, env, Args{"10001", "654321", "13522223333"}},

        // ---- ShoppingHTTPRequest
        {"ShoppingHTTPRequest", "ShopStudentID", [](const Args& a, Success s, Failure f) { sh()->ShopStudentID(a[0], false, s, f); }, {"10001"}, rows},
        {"ShoppingHTTPRequest", "addShopStudentID", [](const Args& a, Success s, Failure f) { sh()->addShopStudentID(a[0], a[1], a[2], a[3], false, s, f); }, {"10001", "20006", "2", "C"}, env},
        {"ShoppingHTTPRequest", "deleteShopStudentID", [](const Args& a, Success s, Failure f) { sh()->deleteShopStudentID(a[0], a[1], false, s, f); }, {"10001", "30002,30003"}, env},
        {"ShoppingHTTPRequest", "submitOrderWithStudentID", [](const Args& a, Success s, Failure f) { sh()->submitOrderWithStudentID(a[0], a[1], a[2], false, s, f); }, {"10001", "30001", "来自iOS"}, env},
        {"ShoppingHTTPRequest", "GenerateOrdersStudentID", [](const Args& a, Success s, Failure f) { sh()->GenerateOrdersStudentID(a[0], a[1], a[2], false, s, f); }, {"10001", "20001.2", "来自iOS"}, env},

        // ---- ShopMallHTTPRequest
        {"ShopMallHTTPRequest", "GetShopBookTypeShow", [](const Args&, Success s, Failure f) { sm()->GetShopBookTypeShow(false, s, f); }, {}, env},
        {"ShopMallHTTPRequest", "GetShopBookIndexShow", [](const Args&, Success s, Failure f) { sm()->GetShopBookIndexShow(false, s, f); }, {}, env},
        {"ShopMallHTTPRequest", "HotBookPage", [](const Args& a, Success s, Failure f) { sm()->HotBookPage(a[0], false, s, f); }, {"2"}, env},
        {"ShopMallHTTPRequest", "GetBookListByPageProID", [](const Args& a, Success s, Failure f) { sm()->GetBookListByPageProID(a[0], a[1], false, s, f); }, {"1", "2"}, env},
        {"ShopMallHTTPRequest", "getBookNumWithUserID", [](const Args& a, Success s, Failure f) { sm()->getBookNumWithUserID(a[0], false, s, f); }, {"10001"}, env},

        // ---- LivingHTTPRequest
        {"LivingHTTPRequest", "liveDetailStudentID", [](const Args& a, Success s, Failure f) { li()->liveDetailStudentID(a[0], a[1], false, s, f); }, {"10001", "8001"}, obj},
        {"LivingHTTPRequest", "orderTheClassShowHud", [](const Args& a, Success s, Failure f) { li()->orderTheClassShowHud(false, a[0], a[1], s, f); }, {"10001", "8008"}, env},
        // clang-format on
    };
}

// Result of one call to run(). Either callback assigns the whole struct at once, so done,
// succeeded, reply and raw belong to the same answer. While done is false the other members hold
// only their defaults.
struct Outcome {
    bool done = false;
    bool succeeded = false;
    // Filled by the success callback only; after a failure it is a default Value, so tests look at
    // raw instead.
    core::Value reply;
    // The response text, kept on both paths. It is how a bare-text answer is checked, and it is
    // printed when a reply has an unexpected form.
    std::string raw;
};

// Runs each test against its own in-process server, with the main run loop driven by a manual
// clock. The loop, the progress display and the service address are shared by the whole process,
// so SetUp puts them into a known state before a test sends anything.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        // The loop is reset before the new clock goes in, so work left by an earlier test is not
        // carried on under this test's time.
        loop.reset();
        m_clock = std::make_shared<core::ManualClock>();
        loop.setClock(m_clock);
        ui::ProgressHud::shared().reset();
        m_server = std::make_unique<server::SchoolServer>();
        // A fatal failure here makes the framework skip the test body, so no test runs against a
        // server that did not start. The base address is read further down, after the start, when
        // the server is ready to give it.
        ASSERT_TRUE(m_server->start()) << m_server->lastError();
        // Lives are staged against the clock the client uses.
        m_server->setNow(loop.now());
        // The address is static state of the base manager, so one call redirects every manager
        // derived from it. It is set again for each test because each has a server of its own.
        MHBaseManager::setServiceBaseAddress(m_server->baseUrl());
    }

    void TearDown() override {
        // Settling comes first so that the log check below sees the requests the test left under
        // way, while the server they talk to still exists.
        core::RunLoop::main().settle();
        // The test on rfind with position 0 is a prefix test: it gives 0 only if the refusal
        // starts with "MD5code", so a refusal about another field passes. The log reaches back
        // only to the last clearRequestLog(), which is why the catalogue walk also checks each
        // refusal itself. The pointer is tested because SetUp may end before the server is made.
        if (m_server) {
            // A request without its field is refused for that, not for its signature.
            for (const auto& entry : m_server->requestLog())
                EXPECT_NE(entry.refusal.rfind("MD5code", 0), 0u) << "signature refused: " << entry.path;
        }
        // The loop lets go of its work before the server is destroyed, so nothing it still holds
        // can run against a server that is gone.
        core::RunLoop::main().reset();
        m_server.reset();
    }

    // Turns an asynchronous send into a blocking one: start the request, turn the main loop until
    // a callback has fired, then hand back the outcome. Both callbacks write to the local variable
    // by reference, so one of them has to fire before this returns. A caller that relies on the
    // result checks done first.
    Outcome run(const Send& send, const Args& args) {
        Outcome outcome;
        send(
            args,
            [&outcome](const net::RequestOperation& operation, const core::Value& reply) {
                // Setting done is what ends runUntil() below. The raw text is copied along with
                // the parsed reply so that a wrong form can be shown in the failure message.
                outcome = {true, true, reply, operation.responseString()};
            },
            [&outcome](const net::RequestOperation& operation, const net::Error&) {
                // The error itself is dropped. Tests only need to know that the failure path was
                // taken and which text the server sent, since a bare-text answer arrives here
                // although the server did accept the request.
                outcome = {true, false, core::Value(), operation.responseString()};
            });
        core::RunLoop::main().runUntil([&] { return outcome.done; });
        return outcome;
    }

    // Shared with the run loop, which gets the same pointer in SetUp. Time comes from this object,
    // so the moment handed to the server stays in step with what the client reads.
    std::shared_ptr<core::ManualClock> m_clock;
    // Made anew in SetUp and released in TearDown, so both full walks start from a new server
    // object rather than from the one the previous walk has changed.
    std::unique_ptr<server::SchoolServer> m_server;
};

// Every row of every manager in table order, with its sample. A row without a sample, or a sample
// that names no row, fails the test.
std::vector<std::pair<const CatalogueRow*, const Case*>> walk(const std::vector<Case>& cases) {
    // Pairs of plain pointers, which own nothing: the second points into the caller's vector, the
    // first into the manager's table. The caller's vector must therefore outlive the result and
    // must not grow while it is in use, and the tables must stay in place for as long as the walk
    // lasts.
    std::vector<std::pair<const CatalogueRow*, const Case*>> walked;
    // One flag per sample, set when a row claims it. This finds the samples left over, which the
    // loop over the tables cannot see.
    std::vector<bool> used(cases.size(), false);
    for (const std::string& name : requestManagerNames()) {
        for (const CatalogueRow& row : requestManagerNamed(name)->catalogueRows()) {
            // The first match wins. If two samples name the same operation, the second is never
            // claimed and the final loop reports it, so a copied line cannot slip through
            // unnoticed.
            const auto sample = std::find_if(cases.begin(), cases.end(), [&](const Case& c) {
                return c.manager == name && c.operation == row.operation;
            });
            // The failure is recorded without stopping, so a single run lists all the gaps and
            // still exercises the rows that do have a sample.
            if (sample == cases.end()) {
                ADD_FAILURE() << name << " " << row.operation << " has no sample";
                continue;
            }
            // The iterator difference is signed and the vector index is not, hence the cast. It
            // cannot be negative, because the end case has already been left behind.
            used[static_cast<std::size_t>(sample - cases.begin())] = true;
            walked.emplace_back(&row, &*sample);
        }
    }
    // The opposite direction: a misspelt or removed operation would otherwise leave its sample in
    // the list, never sent, and the test would pass without it.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(used[i]) << cases[i].manager << " has no row " << cases[i].operation;
    return walked;
}

// The form fields a row promises for the sample's values, in order.
server::FormFields expectedForm(const CatalogueRow& row, const Case& sample) {
    // An engaged wire list wins even when args is empty. GetClassHud takes no arguments yet sends
    // "0", and EditStudentOrderAdressShowHud takes the post code "100080" before the flag "1" but
    // sends the flag first. All other operations send their arguments in the order given.
    const Args& values = sample.wire ? *sample.wire : sample.args;
    server::FormFields form;
    // A row without a field promises an empty form. Leaving here also matters because such samples
    // have no values, and at(0) below would throw on an empty list.
    if (row.field.empty()) return form;
    // Two kinds of row meet here. Without keys the first value is the field's whole content; with
    // keys all values are folded into one text, so key StudentID and value 10001 give
    // {'StudentID':'10001'}. The samples hold present values only, as an absent plain argument
    // sends no field at all, which AbsentArguments covers.
    const std::string value =
        row.keys.empty() ? values.at(0).value_or("") : core::paramText(row.keys, values);
    form.emplace_back(row.field, value);
    // The signature is taken over the finished parameter text, not over the separate values, and
    // follows the field it signs. Forms are compared in order, so swapping the two fields would
    // fail the walk.
    if (row.isSigned) form.emplace_back("MD5code", core::requestSignature(value));
    return form;
}

// The typed operation sends its own row, and the server, which knows its methods apart from the
// client, accepts the field, the keys and the signature the row declares.
TEST_F(CatalogueTest, EveryOperationReachesItsMethodAndParses) {
    // Kept as a named variable because walk() returns pointers into it. Passing samples() straight
    // into the loop header could leave the loop reading from a destroyed vector.
    const std::vector<Case> cases = samples();
    for (const auto& [row, sample] : walk(cases)) {
        SCOPED_TRACE(sample->manager + " " + sample->operation);
        // Starting from an empty log ties the one entry expected below to this operation, so an
        // extra or missing request is blamed on the right row.
        m_server->clearRequestLog();
        const Outcome outcome = run(sample->send, sample->args);
        // This check is fatal, unlike most below: without an answer there is nothing to compare,
        // and the rows after it may count on what this one should have changed.
        ASSERT_TRUE(outcome.done);

        const auto log = m_server->requestLog();
        // Must be fatal, since front() on an empty log is undefined. It also catches an operation
        // that sends twice.
        ASSERT_EQ(log.size(), 1u);
        const auto& request = log.front();
        EXPECT_EQ(request.path, row->path);
        EXPECT_EQ(request.httpMethod, "POST");
        EXPECT_EQ(request.form, expectedForm(*row, *sample));
        // Keys are compared only for rows that declare them, as a plain field carries no parameter
        // text to take keys from. The form comparison above covers the text as a whole; this one
        // checks that the server read the same keys in the same order.
        if (!row->keys.empty()) {
            EXPECT_EQ(request.paramKeys, row->keys);
        }
        // Three states are possible, and the optional keeps them apart: true for a signature that
        // was accepted, false for one that was not, and no value where none was judged. An
        // unsigned row has to give no value, so a signature check that ran on it would fail here
        // too.
        EXPECT_EQ(request.signatureOk, row->isSigned ? std::optional<bool>(true) : std::nullopt);
        EXPECT_EQ(request.refusal, "");

        // Handled before the success assertion, because this form ends in the failure callback by
        // design. The samples for getMobileVerifyCodeWithMobile and checkPswWithType take this
        // way: the request is accepted and the text arrives, but it is not a value the success
        // callback could deliver.
        if (sample->form == Form::BareText) {
            EXPECT_FALSE(outcome.succeeded) << "bare text reaches the failure callback";
            EXPECT_FALSE(outcome.raw.empty());
            continue;
        }
        ASSERT_TRUE(outcome.succeeded) << nameOf(sample->form) << " expected, got: " << outcome.raw;
        // Envelope and Object are both JSON objects and differ only in ResultState: a string there
        // marks an envelope, and its absence marks an object of its own keys. An object whose
        // ResultState is a number would match neither.
        switch (sample->form) {
        case Form::Rows:
            EXPECT_TRUE(outcome.reply.isArray()) << outcome.raw;
            break;
        case Form::Envelope:
            EXPECT_TRUE(outcome.reply.isObject() && outcome.reply["ResultState"].isString()) << outcome.raw;
            break;
        case Form::Object:
            EXPECT_TRUE(outcome.reply.isObject() && outcome.reply["ResultState"].isMissing()) << outcome.raw;
            break;
        // Already dealt with before the switch; the label keeps the switch complete over the enum.
        case Form::BareText:
            break;
        }
    }
}

// The shell reaches every row by name with the same arguments, and sends the same request.
TEST_F(CatalogueTest, EveryOperationIsReachableByName) {
    // A second walk over the same samples, now on a new server, so the ids that the first walk
    // deleted or used up can be sent again.
    const std::vector<Case> cases = samples();
    for (const auto& [row, sample] : walk(cases)) {
        SCOPED_TRACE(sample->manager + " " + sample->operation);
        m_server->clearRequestLog();
        // Has the same shape as a typed call, so run() can drive it unchanged. The return value is
        // checked inside, where the manager reports whether it took the name and the arguments.
        const Send byName = [&sample](const Args& args, Success s, Failure f) {
            EXPECT_TRUE(
                requestManagerNamed(sample->manager)->sendByName(sample->operation, args, false, s, f));
        };
        // The outcome is ignored on purpose: the forms of the replies are checked by the typed
        // walk. Waiting for the callback is still needed, or the log could be read before the
        // request has arrived.
        run(byName, sample->args);
        const auto log = m_server->requestLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.front().path, row->path);
        // The expected form is the one used for the typed call, so calling by name must apply the
        // same reordering and fixed values. For EditStudentOrderAdressShowHud the arguments go in
        // with the post code first and must come out with the flag first.
        EXPECT_EQ(log.front().form, expectedForm(*row, *sample));
    }
}

// Requests meant to be the same are the same, byte for byte.
TEST_F(CatalogueTest, TwinOperationsSendIdenticalRequests) {
    // Gives the path and the undecoded body of one request as a single string. Comparing the raw
    // body rather than the parsed fields makes differences in escaping count as well.
    const auto bodyOf = [&](const Send& send, const Args& args) {
        m_server->clearRequestLog();
        run(send, args);
        const auto log = m_server->requestLog();
        return log.empty() ? std::string() : log.front().path + "?" + log.front().body;
    };
    // The same student and lesson are sent through both managers, one after the other, to the same
    // server. Its second answer may differ from the first, which does no harm because only the
    // requests are compared.
    const Args booking{"10001", "8009"};
    EXPECT_EQ(bodyOf([](const Args& a, Success s,
                        Failure f) { hm()->orderTheClassShowHud(false, a[0], a[1], s, f); },
                     booking),
              bodyOf([](const Args& a, Success s,
                        Failure f) { li()->orderTheClassShowHud(false, a[0], a[1], s, f); },
                     booking));
    // Kept for two comparisons. With "0" as argument the request must equal that of
    // GetAllClassShowHud, and also that of GetClassHud, which has no argument to pass and supplies
    // the "0" itself.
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
    // The braces below make a list with one absent element, not an empty list, so a[0] is valid
    // and the absence reaches the manager as an argument.
    m_server->clearRequestLog();
    run([](const Args& a, Success s, Failure f) { sh()->ShopStudentID(a[0], false, s, f); }, {std::nullopt});
    auto log = m_server->requestLog();
    ASSERT_EQ(log.size(), 1u);
    // A keyed parameter always keeps its key, so the absent value has to be written as text. The
    // next check shows that the signature covers this "(null)" text, since the server works from
    // what it receives.
    EXPECT_EQ(log.front().form.at(0).second, "{'StudentID':'(null)'}");
    EXPECT_EQ(log.front().signatureOk, std::optional<bool>(true));

    m_server->clearRequestLog();
    const Outcome outcome =
        run([](const Args& a, Success s, Failure f) { pe()->SendPhoneMsgWithPhone(a[0], false, s, f); },
            {std::nullopt});
    // With no field in the form the server has no phone number to work with, and the caller learns
    // of it through the failure callback. The request is still sent, as the log below shows.
    EXPECT_FALSE(outcome.succeeded);
    log = m_server->requestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log.front().form.empty());
}

TEST_F(CatalogueTest, ManagersAcceptPlainTextOnly) {
    // The fault is tied to the path that GetShopBookTypeShow posts to. The catalogue walk shows
    // the same call succeeding with an envelope, so the changed content type alone turns the
    // answer into a failure.
    m_server->setFault("BookService.asmx/GetBookType",
                       server::Fault::of(server::Fault::Kind::WrongContentType));
    const Outcome outcome =
        run([](const Args&, Success s, Failure f) { sm()->GetShopBookTypeShow(false, s, f); }, {});
    EXPECT_FALSE(outcome.succeeded);
}

} // namespace
