/*
 * Decides who may buy from the stored sign-in keys, hands out the id the requests need and opens
 * the sign-in screen.
 */
#include "client/ShopMall/Model/ShopSignIn.h"

#include "client/App/Basics/blankString.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/PersonViewController.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "platform/ui/NavigationController.h"

bool ShopSignIn::isSignedIn() {
    return SignInKeys::isLoginYes() && !isBlankString(SignInKeys::accessToken());
}

// The token is returned unchecked and may be blank; isSignedIn is the test for that.
core::Value ShopSignIn::studentID() {
    return SignInKeys::accessToken();
}

void ShopSignIn::present(ui::ViewController& screen) {
    screen.presentViewController(ui::NavigationController::make(std::make_shared<PersonViewController>()),
                                 true);
}

bool ShopSignIn::isOrderID(const core::Value& state) {
    return DetailRecomViewController::isOrderID(state);
}
