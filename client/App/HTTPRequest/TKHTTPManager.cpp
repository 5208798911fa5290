/*
 * Describes the question bank's requests as catalogue rows and forwards each typed call to the
 * base class's send() with its row. Rows hold what is fixed about a request, and methods supply
 * only the values, listed in the order of the row's keys. Two rows have a field but no keys and
 * take a single value. Unlike the shop managers' cart rows, no row here sets isSigned. Arguments
 * are passed on unchecked, and results come back through the callbacks.
 */
#include "client/App/HTTPRequest/TKHTTPManager.h"

namespace {

// Has to be defined ahead of the rows, whose initialisers add to it in file order. It isn't const
// because of those additions; outside code sees it through the const reference from catalogue().
Catalogue g_rows;

// clang-format off
const CatalogueRow& kSetSubjectListWithUserID = g_rows.add({.operation = "SetSubjectListWithUserID", .path = "AppQuestionBank.asmx/SetSubjectList", .field = "Student", .keys = {"UserID", "Pro"}});
// Named Set, yet it carries only the user and Pro, with no chapter data to store.
const CatalogueRow& kSetChaptersListWithUserID = g_rows.add({.operation = "SetChaptersListWithUserID", .path = "AppQuestionBank.asmx/SetChaptersList", .field = "Student", .keys = {"UserID", "Pro"}});
const CatalogueRow& kSetChaptersCBelongListWithUserID = g_rows.add({.operation = "SetChaptersCBelongListWithUserID", .path = "AppQuestionBank.asmx/SetChaptersCBelongList", .field = "Student", .keys = {"UserID", "Pro"}});
// "Poing" is spelled the same way in the operation, the path and the method name. A change to one
// doesn't carry over to the others.
const CatalogueRow& kSetKeyPoingListWithUserID = g_rows.add({.operation = "SetKeyPoingListWithUserID", .path = "AppQuestionBank.asmx/SetKeyPoingList", .field = "Student", .keys = {"UserID", "Pro"}});
// The path ends in ListInfo while the operation ends in List, so a path can't be derived from the
// operation name.
const CatalogueRow& kSetTestPaperTypeListWithUserID = g_rows.add({.operation = "SetTestPaperTypeListWithUserID", .path = "AppQuestionBank.asmx/SetTestPaperTypeListInfo", .field = "Student", .keys = {"UserID", "Pro"}});
// No keys here: the field is "UserID" itself, and the method passes one value. The rows with keys
// name a group such as "Student" as their field instead.
const CatalogueRow& kGetUserPeojectWithUserID = g_rows.add({.operation = "GetUserPeojectWithUserID", .path = "AppQuestionBank.asmx/GetUserPeoject", .field = "UserID"});
const CatalogueRow& kGetPeojectLeveInfoWithUserID = g_rows.add({.operation = "GetPeojectLeveInfoWithUserID", .path = "AppQuestionBank.asmx/GetPeojectLeveInfo", .field = "UserID"});
// The field is "UserPro" rather than "Student", and the second key is ProID rather than Pro. The
// delete row below has the same shape, so the two differ only in operation and path.
const CatalogueRow& kSubmitUserPeojectWithUserID = g_rows.add({.operation = "SubmitUserPeojectWithUserID", .path = "AppQuestionBank.asmx/SubmitUserPeoject", .field = "UserPro", .keys = {"UserID", "ProID"}});
const CatalogueRow& kDeleteUserPeojectWithUserID = g_rows.add({.operation = "DeleteUserPeojectWithUserID", .path = "AppQuestionBank.asmx/DeleteUserPeoject", .field = "UserPro", .keys = {"UserID", "ProID"}});
// From here the user key is often spelled UserId, where the rows above use UserID. The spelling is
// chosen row by row, so copy it from the row concerned and not from a neighbour.
const CatalogueRow& kGetPredictionScoreWithUserID = g_rows.add({.operation = "GetPredictionScoreWithUserID", .path = "AppQuestionBank.asmx/GetPredictionScore", .field = "Student", .keys = {"UserId", "Pro"}});
const CatalogueRow& kGetQuestionTestIdNumInfoWithUserId = g_rows.add({.operation = "GetQuestionTestIdNumInfoWithUserId", .path = "AppQuestionBank.asmx/GetQuestionTestIdNumInfo", .field = "Student", .keys = {"UserId", "TestPPKID"}});
// Identifies the paper by TestPaperID, where the row above uses TestPPKID. The answer goes last,
// after the paper and the question.
const CatalogueRow& kGetTestPaperAnsSingleWithUserId = g_rows.add({.operation = "GetTestPaperAnsSingleWithUserId", .path = "AppQuestionBank.asmx/GetTestPaperAnsSingle", .field = "Student", .keys = {"UserId", "TestPaperID", "QuestionPKID", "QuesRightAns"}});
// The longest row, with ten keys. The four Num...Id keys take places five to eight, Numval is
// ninth and Pro is last.
const CatalogueRow& kGetQuestionNumWithUserId = g_rows.add({.operation = "GetQuestionNumWithUserId", .path = "AppQuestionBank.asmx/GetQuestionNum", .field = "Student", .keys = {"UserId", "QType", "QCulty", "QIsTop", "NumSId", "NumCId", "NumCCId", "NumKId", "Numval", "Pro"}});
// Operation and path differ in more than a suffix: TestIdAns in one, UserAnswerInfo in the other.
// The wrong-answer row below has the same keys and uses one name for both.
const CatalogueRow& kGetTestPaperTestIdAnsWithUserId = g_rows.add({.operation = "GetTestPaperTestIdAnsWithUserId", .path = "AppQuestionBank.asmx/GetTestPaperUserAnswerInfo", .field = "Student", .keys = {"UserId", "TestPPKID"}});
const CatalogueRow& kGetTestPaperUserWrongAnswerInfo = g_rows.add({.operation = "GetTestPaperUserWrongAnswerInfo", .path = "AppQuestionBank.asmx/GetTestPaperUserWrongAnswerInfo", .field = "Student", .keys = {"UserId", "TestPPKID"}});
// Carries just the user and the question, with no flag to say whether the question is being added
// or removed.
const CatalogueRow& kSetUserQuesCollectWithUserId = g_rows.add({.operation = "SetUserQuesCollectWithUserId", .path = "AppQuestionBank.asmx/SetUserQuesCollect", .field = "Student", .keys = {"UserId", "QuestPKID"}});
const CatalogueRow& kGetTestPaperAnswerCardWithUserId = g_rows.add({.operation = "GetTestPaperAnswerCardWithUserId", .path = "AppQuestionBank.asmx/GetTestPaperAnswerCard", .field = "Student", .keys = {"UserId", "TestPPKID"}});
// The path ends in ByPage though the operation doesn't mention it. Page is the third key here and
// in the two rows that follow.
const CatalogueRow& kGetDaysTestPaperListWithUserID = g_rows.add({.operation = "GetDaysTestPaperListWithUserID", .path = "AppQuestionBank.asmx/GetDaysTestPaperListByPage", .field = "Student", .keys = {"UserID", "Pro", "Page"}});
const CatalogueRow& kGetMonthsTestPaperListWithUserID = g_rows.add({.operation = "GetMonthsTestPaperListWithUserID", .path = "AppQuestionBank.asmx/GetMonthsTestPaperListByPage", .field = "Student", .keys = {"UserID", "Pro", "Page"}});
const CatalogueRow& kGetUserTestHistoryWithUserID = g_rows.add({.operation = "GetUserTestHistoryWithUserID", .path = "AppQuestionBank.asmx/GetUserTestHistoryByPage", .field = "Student", .keys = {"UserID", "Pro", "Page"}});
const CatalogueRow& kSetTestPaperNewWithUserId = g_rows.add({.operation = "SetTestPaperNewWithUserId", .path = "AppQuestionBank.asmx/SetTestPaperNew", .field = "Student", .keys = {"UserId", "TestPPKID"}});
// Named Get, but it hands in data: TestTime goes along with the paper's ID.
const CatalogueRow& kGetTestPaperSubmitWithUserId = g_rows.add({.operation = "GetTestPaperSubmitWithUserId", .path = "AppQuestionBank.asmx/GetTestPaperSubmit", .field = "Student", .keys = {"UserId", "TestPaperID", "TestTime"}});
const CatalogueRow& kGetUserCollectTypeByProWithUserID = g_rows.add({.operation = "GetUserCollectTypeByProWithUserID", .path = "AppQuestionBank.asmx/GetUserCollectTypeByPro", .field = "Student", .keys = {"UserID", "Pro"}});
// KeyID and KeyType replace Pro here, so the child level is selected by that pair and the request
// carries no Pro.
const CatalogueRow& kGetUserCollectTypeChildWithUserID = g_rows.add({.operation = "GetUserCollectTypeChildWithUserID", .path = "AppQuestionBank.asmx/GetUserCollectTypeChild", .field = "Student", .keys = {"UserID", "KeyID", "KeyType"}});
// This row and the next mirror the two collect rows above: first by Pro, then by KeyID and
// KeyType.
const CatalogueRow& kGetUserWrongTypeByProWithUserID = g_rows.add({.operation = "GetUserWrongTypeByProWithUserID", .path = "AppQuestionBank.asmx/GetUserWrongTypeByPro", .field = "Student", .keys = {"UserID", "Pro"}});
const CatalogueRow& kGetUserWrongTypeChildWithUserID = g_rows.add({.operation = "GetUserWrongTypeChildWithUserID", .path = "AppQuestionBank.asmx/GetUserWrongTypeChild", .field = "Student", .keys = {"UserID", "KeyID", "KeyType"}});
// Same keys as the collect version below. Only operation and path tell the two apart, so a
// mixed-up row constant would still compile and send a well-formed request for the other list.
const CatalogueRow& kGetUserWrongQuesInfoWithUserID = g_rows.add({.operation = "GetUserWrongQuesInfoWithUserID", .path = "AppQuestionBank.asmx/GetUserWrongQuesInfo", .field = "Student", .keys = {"UserID", "KeyID", "KeyType"}});
const CatalogueRow& kGetUserCollectQuesInfoWithUserID = g_rows.add({.operation = "GetUserCollectQuesInfoWithUserID", .path = "AppQuestionBank.asmx/GetUserCollectQuesInfo", .field = "Student", .keys = {"UserID", "KeyID", "KeyType"}});
// Combines the KeyID and KeyType pair with Numval and Pro, which come last in that order, as they
// do in GetQuestionNumWithUserId.
const CatalogueRow& kGetWrongQuestionTestWithUserID = g_rows.add({.operation = "GetWrongQuestionTestWithUserID", .path = "AppQuestionBank.asmx/GetWrongQuestionTest", .field = "Student", .keys = {"UserID", "KeyID", "KeyType", "Numval", "Pro"}});
// clang-format on

} // namespace

// Hands out the shared catalogue itself. Static initialisers in other files shouldn't rely on it,
// since the order of initialisation between files isn't fixed.
const Catalogue& TKHTTPManager::catalogue() {
    return g_rows;
}

// clang-format off
void TKHTTPManager::SetSubjectListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kSetSubjectListWithUserID, {userID, pro}, hud, success, failure); }
void TKHTTPManager::SetChaptersListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kSetChaptersListWithUserID, {userID, pro}, hud, success, failure); }
void TKHTTPManager::SetChaptersCBelongListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kSetChaptersCBelongListWithUserID, {userID, pro}, hud, success, failure); }
void TKHTTPManager::SetKeyPoingListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kSetKeyPoingListWithUserID, {userID, pro}, hud, success, failure); }
void TKHTTPManager::SetTestPaperTypeListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kSetTestPaperTypeListWithUserID, {userID, pro}, hud, success, failure); }
// One value for a row without keys; the braces still make it a list, the form send() is given
// throughout.
void TKHTTPManager::GetUserPeojectWithUserID(core::OptText userID, bool hud, Success success, Failure failure) { send(kGetUserPeojectWithUserID, {userID}, hud, success, failure); }
void TKHTTPManager::GetPeojectLeveInfoWithUserID(core::OptText userID, bool hud, Success success, Failure failure) { send(kGetPeojectLeveInfoWithUserID, {userID}, hud, success, failure); }
void TKHTTPManager::SubmitUserPeojectWithUserID(core::OptText userID, core::OptText proID, bool hud, Success success, Failure failure) { send(kSubmitUserPeojectWithUserID, {userID, proID}, hud, success, failure); }
void TKHTTPManager::DeleteUserPeojectWithUserID(core::OptText userID, core::OptText proID, bool hud, Success success, Failure failure) { send(kDeleteUserPeojectWithUserID, {userID, proID}, hud, success, failure); }
// The parameter is userID but the key is UserId. Values are lined up by place, so parameter names
// have no effect on the request.
void TKHTTPManager::GetPredictionScoreWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kGetPredictionScoreWithUserID, {userID, pro}, hud, success, failure); }
void TKHTTPManager::GetQuestionTestIdNumInfoWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure) { send(kGetQuestionTestIdNumInfoWithUserId, {userId, testPPKID}, hud, success, failure); }
// Four texts side by side, so swapping testPaperID and questionPKID would compile and put each
// under the other's key.
void TKHTTPManager::GetTestPaperAnsSingleWithUserId(core::OptText userId, core::OptText testPaperID, core::OptText questionPKID, core::OptText quesRightAns, bool hud, Success success, Failure failure) { send(kGetTestPaperAnsSingleWithUserId, {userId, testPaperID, questionPKID, quesRightAns}, hud, success, failure); }
// The value list repeats the parameter order, which repeats the key order. For example, numSId is
// fifth in all three. Insert a new value at the same place in each.
void TKHTTPManager::GetQuestionNumWithUserId(core::OptText userId, core::OptText qType, core::OptText qCulty, core::OptText qIsTop, core::OptText numSId, core::OptText numCId, core::OptText numCCId, core::OptText numKId, core::OptText numval, core::OptText pro, bool hud, Success success, Failure failure) { send(kGetQuestionNumWithUserId, {userId, qType, qCulty, qIsTop, numSId, numCId, numCCId, numKId, numval, pro}, hud, success, failure); }
void TKHTTPManager::GetTestPaperTestIdAnsWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure) { send(kGetTestPaperTestIdAnsWithUserId, {userId, testPPKID}, hud, success, failure); }
void TKHTTPManager::GetTestPaperUserWrongAnswerInfo(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure) { send(kGetTestPaperUserWrongAnswerInfo, {userId, testPPKID}, hud, success, failure); }
void TKHTTPManager::SetUserQuesCollectWithUserId(core::OptText userId, core::OptText questPKID, bool hud, Success success, Failure failure) { send(kSetUserQuesCollectWithUserId, {userId, questPKID}, hud, success, failure); }
void TKHTTPManager::GetTestPaperAnswerCardWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure) { send(kGetTestPaperAnswerCardWithUserId, {userId, testPPKID}, hud, success, failure); }
// The page is text like the other values, so a caller with a numeric page has to convert it first.
void TKHTTPManager::GetDaysTestPaperListWithUserID(core::OptText userID, core::OptText pro, core::OptText page, bool hud, Success success, Failure failure) { send(kGetDaysTestPaperListWithUserID, {userID, pro, page}, hud, success, failure); }
void TKHTTPManager::GetMonthsTestPaperListWithUserID(core::OptText userID, core::OptText pro, core::OptText page, bool hud, Success success, Failure failure) { send(kGetMonthsTestPaperListWithUserID, {userID, pro, page}, hud, success, failure); }
void TKHTTPManager::GetUserTestHistoryWithUserID(core::OptText userID, core::OptText pro, core::OptText page, bool hud, Success success, Failure failure) { send(kGetUserTestHistoryWithUserID, {userID, pro, page}, hud, success, failure); }
void TKHTTPManager::SetTestPaperNewWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure) { send(kSetTestPaperNewWithUserId, {userId, testPPKID}, hud, success, failure); }
// Time is the third value, matching TestTime; its format is left to the caller.
void TKHTTPManager::GetTestPaperSubmitWithUserId(core::OptText userId, core::OptText testPaperID, core::OptText testTime, bool hud, Success success, Failure failure) { send(kGetTestPaperSubmitWithUserId, {userId, testPaperID, testTime}, hud, success, failure); }
void TKHTTPManager::GetUserCollectTypeByProWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kGetUserCollectTypeByProWithUserID, {userID, pro}, hud, success, failure); }
// keyID and keyType belong together: the ID goes first and its type second, here and in the other
// calls that take the pair.
void TKHTTPManager::GetUserCollectTypeChildWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure) { send(kGetUserCollectTypeChildWithUserID, {userID, keyID, keyType}, hud, success, failure); }
void TKHTTPManager::GetUserWrongTypeByProWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure) { send(kGetUserWrongTypeByProWithUserID, {userID, pro}, hud, success, failure); }
void TKHTTPManager::GetUserWrongTypeChildWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure) { send(kGetUserWrongTypeChildWithUserID, {userID, keyID, keyType}, hud, success, failure); }
void TKHTTPManager::GetUserWrongQuesInfoWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure) { send(kGetUserWrongQuesInfoWithUserID, {userID, keyID, keyType}, hud, success, failure); }
void TKHTTPManager::GetUserCollectQuesInfoWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure) { send(kGetUserCollectQuesInfoWithUserID, {userID, keyID, keyType}, hud, success, failure); }
// Five values for UserID, KeyID, KeyType, Numval and Pro. Pro is last here, though it comes second
// in calls that take just a user and Pro.
void TKHTTPManager::GetWrongQuestionTestWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, core::OptText numval, core::OptText pro, bool hud, Success success, Failure failure) { send(kGetWrongQuestionTestWithUserID, {userID, keyID, keyType, numval, pro}, hud, success, failure); }
// clang-format on
