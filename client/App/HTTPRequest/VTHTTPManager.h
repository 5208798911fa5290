/*
 * Declares the calls behind the login, registration and password recovery screens, along with
 * those for classes and lessons. Screens reach the shared object through the inherited
 * sharedInstance() and get their answers through the callbacks, not through a return value.
 */
#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the server switches, the student accounts and the classes and lessons bought.
class VTHTTPManager : public CatalogueManager<VTHTTPManager> {
public:
    static const Catalogue& catalogue();

    // Needs a Key, so screens use sharedInstance() instead of building a manager of their own.
    explicit VTHTTPManager(Key) {}

    // Replaces the inherited step; the override does not call the base version.
    void initSettings() override;

    // clang-format off
    void GetStateshowHud(bool hud, Success success, Failure failure);
    void GetButtonStatusshowHud(bool hud, Success success, Failure failure);
    void getMobileVerifyCodeWithMobile(core::OptText mobile, bool hud, Success success, Failure failure);
    void customerLoginWithSName(core::OptText sName, core::OptText sPassword, bool hud, Success success, Failure failure);
    void customerRegisterWithSRealName(core::OptText sRealName, core::OptText sTelephone, core::OptText sPassword, bool hud, Success success, Failure failure);
    // For a lookup by phone, type is "S_Telephone" and code is the number itself. The SMS code
    // comes back in the reply's Msg.
    void findPswWithType(core::OptText type, core::OptText code, bool hud, Success success, Failure failure);
    void checkPswWithType(core::OptText type, core::OptText code, core::OptText sPassword, bool hud, Success success, Failure failure);
    void getMyclassWithStudent(core::OptText student, bool hud, Success success, Failure failure);
    void getMyclassCourseWithClassId(core::OptText classId, bool hud, Success success, Failure failure);
    void GetLessionUrlWithClassID(core::OptText classID, core::OptText courseID, core::OptText lessionID, core::OptText student, bool hud, Success success, Failure failure);
    void GetMyCourseAndLessonWithCourseId(core::OptText courseId, bool hud, Success success, Failure failure);
    // thirdType tells where openID comes from: the login screen passes "QQ" or "SINA".
    void OpenID(core::OptText openID, core::OptText thirdType, bool hud, Success uccess, Failure failure);
    void Phone(core::OptText phone, core::OptText psw, core::OptText openID, core::OptText thirdType, bool hud, Success uccess, Failure failure);
    void UserRealName(core::OptText userRealName, core::OptText phone, core::OptText userPwd, core::OptText openID, core::OptText thirdType, bool hud, Success uccess, Failure failure);
    // clang-format on
};
