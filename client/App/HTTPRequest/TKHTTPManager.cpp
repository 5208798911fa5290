#include "client/App/HTTPRequest/TKHTTPManager.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& TKHTTPManager::catalogue() {
    // clang-format off
    static const std::vector<CatalogueRow> kRows = {
        {"SetSubjectListWithUserID", "AppQuestionBank.asmx/SetSubjectList", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"SetChaptersListWithUserID", "AppQuestionBank.asmx/SetChaptersList", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"SetChaptersCBelongListWithUserID", "AppQuestionBank.asmx/SetChaptersCBelongList", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"SetKeyPoingListWithUserID", "AppQuestionBank.asmx/SetKeyPoingList", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"SetTestPaperTypeListWithUserID", "AppQuestionBank.asmx/SetTestPaperTypeListInfo", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"GetUserPeojectWithUserID", "AppQuestionBank.asmx/GetUserPeoject", Kind::Plain, "UserID", {}, false, {}, {}},
        {"GetPeojectLeveInfoWithUserID", "AppQuestionBank.asmx/GetPeojectLeveInfo", Kind::Plain, "UserID", {}, false, {}, {}},
        {"SubmitUserPeojectWithUserID", "AppQuestionBank.asmx/SubmitUserPeoject", Kind::ParamText, "UserPro", {"UserID", "ProID"}, false, {}, {}},
        {"DeleteUserPeojectWithUserID", "AppQuestionBank.asmx/DeleteUserPeoject", Kind::ParamText, "UserPro", {"UserID", "ProID"}, false, {}, {}},
        {"GetPredictionScoreWithUserID", "AppQuestionBank.asmx/GetPredictionScore", Kind::ParamText, "Student", {"UserId", "Pro"}, false, {}, {}},
        {"GetQuestionTestIdNumInfoWithUserId", "AppQuestionBank.asmx/GetQuestionTestIdNumInfo", Kind::ParamText, "Student", {"UserId", "TestPPKID"}, false, {}, {}},
        {"GetTestPaperAnsSingleWithUserId", "AppQuestionBank.asmx/GetTestPaperAnsSingle", Kind::ParamText, "Student", {"UserId", "TestPaperID", "QuestionPKID", "QuesRightAns"}, false, {}, {}},
        {"GetQuestionNumWithUserId", "AppQuestionBank.asmx/GetQuestionNum", Kind::ParamText, "Student", {"UserId", "QType", "QCulty", "QIsTop", "NumSId", "NumCId", "NumCCId", "NumKId", "Numval", "Pro"}, false, {}, {}},
        {"GetTestPaperTestIdAnsWithUserId", "AppQuestionBank.asmx/GetTestPaperUserAnswerInfo", Kind::ParamText, "Student", {"UserId", "TestPPKID"}, false, {}, {}},
        {"GetTestPaperUserWrongAnswerInfo", "AppQuestionBank.asmx/GetTestPaperUserWrongAnswerInfo", Kind::ParamText, "Student", {"UserId", "TestPPKID"}, false, {}, {}},
        {"SetUserQuesCollectWithUserId", "AppQuestionBank.asmx/SetUserQuesCollect", Kind::ParamText, "Student", {"UserId", "QuestPKID"}, false, {}, {}},
        {"GetTestPaperAnswerCardWithUserId", "AppQuestionBank.asmx/GetTestPaperAnswerCard", Kind::ParamText, "Student", {"UserId", "TestPPKID"}, false, {}, {}},
        {"GetDaysTestPaperListWithUserID", "AppQuestionBank.asmx/GetDaysTestPaperListByPage", Kind::ParamText, "Student", {"UserID", "Pro", "Page"}, false, {}, {}},
        {"GetMonthsTestPaperListWithUserID", "AppQuestionBank.asmx/GetMonthsTestPaperListByPage", Kind::ParamText, "Student", {"UserID", "Pro", "Page"}, false, {}, {}},
        {"GetUserTestHistoryWithUserID", "AppQuestionBank.asmx/GetUserTestHistoryByPage", Kind::ParamText, "Student", {"UserID", "Pro", "Page"}, false, {}, {}},
        {"SetTestPaperNewWithUserId", "AppQuestionBank.asmx/SetTestPaperNew", Kind::ParamText, "Student", {"UserId", "TestPPKID"}, false, {}, {}},
        {"GetTestPaperSubmitWithUserId", "AppQuestionBank.asmx/GetTestPaperSubmit", Kind::ParamText, "Student", {"UserId", "TestPaperID", "TestTime"}, false, {}, {}},
        {"GetUserCollectTypeByProWithUserID", "AppQuestionBank.asmx/GetUserCollectTypeByPro", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"GetUserCollectTypeChildWithUserID", "AppQuestionBank.asmx/GetUserCollectTypeChild", Kind::ParamText, "Student", {"UserID", "KeyID", "KeyType"}, false, {}, {}},
        {"GetUserWrongTypeByProWithUserID", "AppQuestionBank.asmx/GetUserWrongTypeByPro", Kind::ParamText, "Student", {"UserID", "Pro"}, false, {}, {}},
        {"GetUserWrongTypeChildWithUserID", "AppQuestionBank.asmx/GetUserWrongTypeChild", Kind::ParamText, "Student", {"UserID", "KeyID", "KeyType"}, false, {}, {}},
        {"GetUserWrongQuesInfoWithUserID", "AppQuestionBank.asmx/GetUserWrongQuesInfo", Kind::ParamText, "Student", {"UserID", "KeyID", "KeyType"}, false, {}, {}},
        {"GetUserCollectQuesInfoWithUserID", "AppQuestionBank.asmx/GetUserCollectQuesInfo", Kind::ParamText, "Student", {"UserID", "KeyID", "KeyType"}, false, {}, {}},
        {"GetWrongQuestionTestWithUserID", "AppQuestionBank.asmx/GetWrongQuestionTest", Kind::ParamText, "Student", {"UserID", "KeyID", "KeyType", "Numval", "Pro"}, false, {}, {}},
    };
    // clang-format on
    return kRows;
}

std::shared_ptr<TKHTTPManager> TKHTTPManager::sharedInstance() {
    static const std::shared_ptr<TKHTTPManager> instance = makeInstance<TKHTTPManager>();
    return instance;
}

void TKHTTPManager::SetSubjectListWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                             Success success, Failure failure) {
    send("SetSubjectListWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::SetChaptersListWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                              Success success, Failure failure) {
    send("SetChaptersListWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::SetChaptersCBelongListWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                                     Success success, Failure failure) {
    send("SetChaptersCBelongListWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::SetKeyPoingListWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                              Success success, Failure failure) {
    send("SetKeyPoingListWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::SetTestPaperTypeListWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                                   Success success, Failure failure) {
    send("SetTestPaperTypeListWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetUserPeojectWithUserID(core::OptText userID, bool hud, Success success,
                                             Failure failure) {
    send("GetUserPeojectWithUserID", {std::move(userID)}, hud, std::move(success), std::move(failure));
}

void TKHTTPManager::GetPeojectLeveInfoWithUserID(core::OptText userID, bool hud, Success success,
                                                 Failure failure) {
    send("GetPeojectLeveInfoWithUserID", {std::move(userID)}, hud, std::move(success), std::move(failure));
}

void TKHTTPManager::SubmitUserPeojectWithUserID(core::OptText userID, core::OptText proID, bool hud,
                                                Success success, Failure failure) {
    send("SubmitUserPeojectWithUserID", {std::move(userID), std::move(proID)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::DeleteUserPeojectWithUserID(core::OptText userID, core::OptText proID, bool hud,
                                                Success success, Failure failure) {
    send("DeleteUserPeojectWithUserID", {std::move(userID), std::move(proID)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetPredictionScoreWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                                 Success success, Failure failure) {
    send("GetPredictionScoreWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetQuestionTestIdNumInfoWithUserId(core::OptText userId, core::OptText testPPKID,
                                                       bool hud, Success success, Failure failure) {
    send("GetQuestionTestIdNumInfoWithUserId", {std::move(userId), std::move(testPPKID)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetTestPaperAnsSingleWithUserId(core::OptText userId, core::OptText testPaperID,
                                                    core::OptText questionPKID, core::OptText quesRightAns,
                                                    bool hud, Success success, Failure failure) {
    send("GetTestPaperAnsSingleWithUserId",
         {std::move(userId), std::move(testPaperID), std::move(questionPKID), std::move(quesRightAns)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetQuestionNumWithUserId(core::OptText userId, core::OptText qType, core::OptText qCulty,
                                             core::OptText qIsTop, core::OptText numSId, core::OptText numCId,
                                             core::OptText numCCId, core::OptText numKId,
                                             core::OptText numval, core::OptText pro, bool hud,
                                             Success success, Failure failure) {
    send("GetQuestionNumWithUserId",
         {std::move(userId), std::move(qType), std::move(qCulty), std::move(qIsTop), std::move(numSId),
          std::move(numCId), std::move(numCCId), std::move(numKId), std::move(numval), std::move(pro)},
         hud, std::move(success), std::move(failure));
}

void TKHTTPManager::GetTestPaperTestIdAnsWithUserId(core::OptText userId, core::OptText testPPKID, bool hud,
                                                    Success success, Failure failure) {
    send("GetTestPaperTestIdAnsWithUserId", {std::move(userId), std::move(testPPKID)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetTestPaperUserWrongAnswerInfo(core::OptText userId, core::OptText testPPKID, bool hud,
                                                    Success success, Failure failure) {
    send("GetTestPaperUserWrongAnswerInfo", {std::move(userId), std::move(testPPKID)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::SetUserQuesCollectWithUserId(core::OptText userId, core::OptText questPKID, bool hud,
                                                 Success success, Failure failure) {
    send("SetUserQuesCollectWithUserId", {std::move(userId), std::move(questPKID)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetTestPaperAnswerCardWithUserId(core::OptText userId, core::OptText testPPKID, bool hud,
                                                     Success success, Failure failure) {
    send("GetTestPaperAnswerCardWithUserId", {std::move(userId), std::move(testPPKID)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetDaysTestPaperListWithUserID(core::OptText userID, core::OptText pro,
                                                   core::OptText page, bool hud, Success success,
                                                   Failure failure) {
    send("GetDaysTestPaperListWithUserID", {std::move(userID), std::move(pro), std::move(page)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetMonthsTestPaperListWithUserID(core::OptText userID, core::OptText pro,
                                                     core::OptText page, bool hud, Success success,
                                                     Failure failure) {
    send("GetMonthsTestPaperListWithUserID", {std::move(userID), std::move(pro), std::move(page)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetUserTestHistoryWithUserID(core::OptText userID, core::OptText pro, core::OptText page,
                                                 bool hud, Success success, Failure failure) {
    send("GetUserTestHistoryWithUserID", {std::move(userID), std::move(pro), std::move(page)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::SetTestPaperNewWithUserId(core::OptText userId, core::OptText testPPKID, bool hud,
                                              Success success, Failure failure) {
    send("SetTestPaperNewWithUserId", {std::move(userId), std::move(testPPKID)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetTestPaperSubmitWithUserId(core::OptText userId, core::OptText testPaperID,
                                                 core::OptText testTime, bool hud, Success success,
                                                 Failure failure) {
    send("GetTestPaperSubmitWithUserId", {std::move(userId), std::move(testPaperID), std::move(testTime)},
         hud, std::move(success), std::move(failure));
}

void TKHTTPManager::GetUserCollectTypeByProWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                                      Success success, Failure failure) {
    send("GetUserCollectTypeByProWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetUserCollectTypeChildWithUserID(core::OptText userID, core::OptText keyID,
                                                      core::OptText keyType, bool hud, Success success,
                                                      Failure failure) {
    send("GetUserCollectTypeChildWithUserID", {std::move(userID), std::move(keyID), std::move(keyType)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetUserWrongTypeByProWithUserID(core::OptText userID, core::OptText pro, bool hud,
                                                    Success success, Failure failure) {
    send("GetUserWrongTypeByProWithUserID", {std::move(userID), std::move(pro)}, hud, std::move(success),
         std::move(failure));
}

void TKHTTPManager::GetUserWrongTypeChildWithUserID(core::OptText userID, core::OptText keyID,
                                                    core::OptText keyType, bool hud, Success success,
                                                    Failure failure) {
    send("GetUserWrongTypeChildWithUserID", {std::move(userID), std::move(keyID), std::move(keyType)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetUserWrongQuesInfoWithUserID(core::OptText userID, core::OptText keyID,
                                                   core::OptText keyType, bool hud, Success success,
                                                   Failure failure) {
    send("GetUserWrongQuesInfoWithUserID", {std::move(userID), std::move(keyID), std::move(keyType)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetUserCollectQuesInfoWithUserID(core::OptText userID, core::OptText keyID,
                                                     core::OptText keyType, bool hud, Success success,
                                                     Failure failure) {
    send("GetUserCollectQuesInfoWithUserID", {std::move(userID), std::move(keyID), std::move(keyType)}, hud,
         std::move(success), std::move(failure));
}

void TKHTTPManager::GetWrongQuestionTestWithUserID(core::OptText userID, core::OptText keyID,
                                                   core::OptText keyType, core::OptText numval,
                                                   core::OptText pro, bool hud, Success success,
                                                   Failure failure) {
    send("GetWrongQuestionTestWithUserID",
         {std::move(userID), std::move(keyID), std::move(keyType), std::move(numval), std::move(pro)}, hud,
         std::move(success), std::move(failure));
}
