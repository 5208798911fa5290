/*
 * Gives the app one typed call per personal-data request, with the sending left to the shared
 * catalogue base class. Each call returns void, so a caller learns the outcome only through the
 * success and failure callbacks it passes last, after the hud flag. Setters change one piece of
 * data at a time, so saving a whole profile form takes several independent calls, and some may
 * succeed while others fail.
 */
#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the personal centre: the student's profile, contact and identity data, interests and password.
class PersonalHttpRequest : public CatalogueManager<PersonalHttpRequest> {
public:
    // Static, so the request descriptions can be read without an instance of the manager.
    static const Catalogue& catalogue();

    // The Key parameter keeps callers from constructing a manager casually; the registry gets its
    // instance from sharedInstance(). Being explicit, it also stops a Key from turning silently
    // into a manager.
    explicit PersonalHttpRequest(Key) {}

    // clang-format off
    void GetNowStatusListWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure);
    void GetEducationListWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure);
    void GetPapersTypeListWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure);
    void GetUserMainInfoWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure);
    // Old password first, then new. Both have the same type, so the compiler won't notice a swap.
    void SetUserPasswordWithStudentID(core::OptText studentID, core::OptText oldPassword, core::OptText newPassword, bool hud, Success success, Failure failure);
    void SetUserRealNameWithStudentID(core::OptText studentID, core::OptText realName, bool hud, Success success, Failure failure);
    void SetUserNickNameWithStudentID(core::OptText studentID, core::OptText nickName, bool hud, Success success, Failure failure);
    void SetUserIntroWithStudentID(core::OptText studentID, core::OptText intro, bool hud, Success success, Failure failure);
    void SetUserBirthdayWithStudentID(core::OptText studentID, core::OptText birthday, bool hud, Success success, Failure failure);
    void SetUserAddressWithStudentID(core::OptText studentID, core::OptText address, bool hud, Success success, Failure failure);
    void SetUserMailCodeWithStudentID(core::OptText studentID, core::OptText mailCode, bool hud, Success success, Failure failure);
    void SetUserQQWithStudentID(core::OptText studentID, core::OptText QQ, bool hud, Success success, Failure failure);
    void SetUserPapersTypeWithStudentID(core::OptText studentID, core::OptText papersType, bool hud, Success success, Failure failure);
    void SetUserPapersNumberWithStudentID(core::OptText studentID, core::OptText papersNumber, bool hud, Success success, Failure failure);
    void SetUserNowStatusWithStudentID(core::OptText studentID, core::OptText nowStatus, bool hud, Success success, Failure failure);
    void SetUserEducationWithStudentID(core::OptText studentID, core::OptText education, bool hud, Success success, Failure failure);
    void GetAllProjectWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure);
    void GetUserProjectWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure);
    void SetUserProjectWithStudentID(core::OptText studentID, core::OptText proID, bool hud, Success success, Failure failure);
    void SendEmailMsgWithStudentID(core::OptText studentID, core::OptText email, bool hud, Success success, Failure failure);
    // The one call here without a student ID: the phone number alone identifies the recipient.
    void SendPhoneMsgWithPhone(core::OptText phone, bool hud, Success success, Failure failure);
    void SetUserEmailWithStudentID(core::OptText studentID, core::OptText email, core::OptText password, bool hud, Success success, Failure failure);
    // Needs the password as well as the number, like the email setter above.
    void SetUserPhoneWithStudentID(core::OptText studentID, core::OptText telphone, core::OptText password, bool hud, Success success, Failure failure);
    // clang-format on
};
