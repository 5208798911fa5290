#pragma once

#include <string>

namespace ui {
class ViewController;
}

// Where the live screens send a student: a notice, the sign-in screen, a live's or replay's page.
namespace liveroutes {

// The alert "温馨提示" with the message and the button "确定".
void tell(const std::string& message);
// What the lists tell of a booking by its ResultState: "1" "预约成功", "0" "已预约", "-1" "预约失败";
// any other state nothing.
void tellBooking(const std::string& state);
// The sign-in screen in a stack of its own, presented over the screen.
void presentSignIn(ui::ViewController& screen);
// A live's or replay's page, titled as given, pushed on the screen's stack; going back pops it only.
void openPage(ui::ViewController& screen, const std::string& address, const std::string& title);

} // namespace liveroutes
