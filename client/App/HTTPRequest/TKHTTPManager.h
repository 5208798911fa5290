/*
 * Declares asynchronous calls that take the user first, then further text values, a hud flag and a
 * pair of callbacks. They return void, so a caller learns the outcome through success or failure
 * and has no data yet when the call comes back. The callback types and the Key type reach this
 * class through MHBaseManager.h, and catalogue() is the part this class adds for its base.
 */
#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the question bank: projects, the subject tree, practice sets, papers and their analysis.
class TKHTTPManager : public CatalogueManager<TKHTTPManager> {
public:
    // Static, so the table can be reached through the class alone, without a manager object.
    static const Catalogue& catalogue();

    // Construction depends on holding a Key, and explicit keeps a Key from turning into a manager
    // silently.
    explicit TKHTTPManager(Key) {}

    // clang-format off
    void SetSubjectListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    // The text parameters share one type, so a call with userID and pro swapped still compiles.
    // Check the order by eye.
    void SetChaptersListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    void SetChaptersCBelongListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    void SetKeyPoingListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    void SetTestPaperTypeListWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    void GetUserPeojectWithUserID(core::OptText userID, bool hud, Success success, Failure failure);
    void GetPeojectLeveInfoWithUserID(core::OptText userID, bool hud, Success success, Failure failure);
    // Takes proID where the list calls take pro; both are plain optional text to the compiler.
    void SubmitUserPeojectWithUserID(core::OptText userID, core::OptText proID, bool hud, Success success, Failure failure);
    void DeleteUserPeojectWithUserID(core::OptText userID, core::OptText proID, bool hud, Success success, Failure failure);
    void GetPredictionScoreWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    void GetQuestionTestIdNumInfoWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure);
    // Four text values stand before hud: user, paper, question, answer. The paper parameter is
    // testPaperID here, not testPPKID as in the neighbouring calls.
    void GetTestPaperAnsSingleWithUserId(core::OptText userId, core::OptText testPaperID, core::OptText questionPKID, core::OptText quesRightAns, bool hud, Success success, Failure failure);
    // Ten text values in a row, with pro last rather than second. Two swapped values still
    // compile, so compare a call with this list one by one.
    void GetQuestionNumWithUserId(core::OptText userId, core::OptText qType, core::OptText qCulty, core::OptText qIsTop, core::OptText numSId, core::OptText numCId, core::OptText numCCId, core::OptText numKId, core::OptText numval, core::OptText pro, bool hud, Success success, Failure failure);
    void GetTestPaperTestIdAnsWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure);
    void GetTestPaperUserWrongAnswerInfo(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure);
    void SetUserQuesCollectWithUserId(core::OptText userId, core::OptText questPKID, bool hud, Success success, Failure failure);
    void GetTestPaperAnswerCardWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure);
    // page is text as well: a caller that counts pages converts its number first, for example 2 to
    // "2".
    void GetDaysTestPaperListWithUserID(core::OptText userID, core::OptText pro, core::OptText page, bool hud, Success success, Failure failure);
    void GetMonthsTestPaperListWithUserID(core::OptText userID, core::OptText pro, core::OptText page, bool hud, Success success, Failure failure);
    void GetUserTestHistoryWithUserID(core::OptText userID, core::OptText pro, core::OptText page, bool hud, Success success, Failure failure);
    void SetTestPaperNewWithUserId(core::OptText userId, core::OptText testPPKID, bool hud, Success success, Failure failure);
    void GetTestPaperSubmitWithUserId(core::OptText userId, core::OptText testPaperID, core::OptText testTime, bool hud, Success success, Failure failure);
    void GetUserCollectTypeByProWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    // keyID is followed by keyType here and in the four other calls that take a key.
    void GetUserCollectTypeChildWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure);
    void GetUserWrongTypeByProWithUserID(core::OptText userID, core::OptText pro, bool hud, Success success, Failure failure);
    void GetUserWrongTypeChildWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure);
    void GetUserWrongQuesInfoWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure);
    void GetUserCollectQuesInfoWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, bool hud, Success success, Failure failure);
    // pro comes after numval here, while the calls that list by pro have it right after userID.
    void GetWrongQuestionTestWithUserID(core::OptText userID, core::OptText keyID, core::OptText keyType, core::OptText numval, core::OptText pro, bool hud, Success success, Failure failure);
    // clang-format on
};
