/*
 * Works out which stage a live is in from its two times and its booking flag, and shows that stage
 * on a button and an optional label. apply() ties the steps together: read() measures both times
 * against the caller's now through secondsUntil(), countdownText() words the wait, and the
 * variant's table gives title and image. No state is kept between calls, so the same live read
 * with a later now can give another stage.
 */
#include "client/Living/Model/LiveStage.h"

#include "client/Found/View/LiveCountdown.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <cstdio>
#include <limits>

// With tickReappliesBooking true, a booking flag changed in the live's value reaches the button at
// the next Tick pass; the variants with false show it only after a Build pass.
const LiveStage::Variant LiveStage::kLiveHome{
    .bookable = {"立即预约", "living_bluebutton_100x25.png"},
    .booked = {"已预约", "living_greenbutton_100x25.png"},
    .onAir = {"参加直播", "living_orangebutton_100x25"},
    .ended = {"查看回放", "living_yellowbutton_100x25"},
    .tickReappliesBooking = true,
};

const LiveStage::Variant LiveStage::kLiveModule{
    .bookable = {"立即预约", "living_bluebutton_80x20"},
    .booked = {"已预约", "living_greenbutton_80x20"},
    .onAir = {"参加直播", "living_orangebutton_80x20"},
    .ended = {"查看回放", "living_yellowbutton_80x20"},
    .tickReappliesBooking = false,
};

const LiveStage::Variant LiveStage::kLiveDetail{
    .bookable = {"立即预约", "立即预约@2x.png"},
    .booked = {"已预约", "已预约@2x.png"},
    .onAir = {"进入直播", "进入直播@2x.png"},
    .ended = {"查看回放", "查看回放@2x.png"},
    .tickReappliesBooking = false,
};

const LiveStage::Look& LiveStage::Variant::look(Kind kind) const {
    switch (kind) {
    case Kind::Bookable:
        return bookable;
    case Kind::Booked:
        return booked;
    case Kind::OnAir:
        return onAir;
    case Kind::Ended:
        break;
    }
    return ended;
}

// The 0 returned for an unreadable time is neither above nor below zero, so in read() such an end
// time makes a live neither on air nor ended, while such a begin time counts as already reached.
double LiveStage::secondsUntil(const core::Value& time, double now) {
    if (!time.isString()) return 0;
    const auto moment = LiveCountdown::secondsOf(time.text());
    return moment ? *moment - now : 0;
}

LiveStage::Reading LiveStage::read(const core::Value& live, double now) {
    Reading reading;
    reading.toStart = secondsUntil(live["LiveBeginTime"], now);
    reading.toEnd = secondsUntil(live["LiveEndTime"], now);
    if (reading.toStart > 0) {
        // A flag other than "0" or "1" leaves the stage empty, yet the countdown label is still
        // set.
        const std::string booked = live["LiveIsBook"].text();
        if (booked == "0") reading.stage = Kind::Bookable;
        if (booked == "1") reading.stage = Kind::Booked;
        reading.label = countdownText(reading.toStart);
    }
    // The begin second itself counts as on air. With toStart -600 and toEnd 3000 the live began
    // ten minutes ago and has fifty to go.
    if (reading.toStart <= 0 && reading.toEnd > 0) {
        reading.stage = Kind::OnAir;
        reading.label = kOnAirLabel;
    }
    // Both end tests are strict: at toEnd exactly 0 a started live gets no stage and no label.
    // Being last, this test wins when the end lies before the begin: toStart 100 and toEnd -50
    // give Ended.
    if (reading.toEnd < 0) {
        reading.stage = Kind::Ended;
        reading.label = kEndedLabel;
    }
    return reading;
}

namespace {

// A whole number of an interval as a 32-bit count; an interval beyond the range keeps the range's end.
int wholeOf(double value) {
    const double truncated = std::trunc(value);
    // Casting a double outside the int range is undefined, hence the limits first. The negated
    // comparison also catches NaN, which compares false with everything and so returns the
    // minimum.
    if (!(truncated > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(truncated < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

} // namespace

// Takes off the largest unit first and passes the remainder on: 93784 seconds give 1 day, leaving
// 7384, then 2 hours, leaving 184, then 3 minutes and 4 seconds. A negative interval gives parts
// that are negative or 0: -3661 becomes 0, -1, -1, -1.
LiveStage::Parts LiveStage::parts(double seconds) {
    Parts p{};
    p.days = wholeOf(seconds / 86400);
    // The double factor keeps the product out of int arithmetic, where a large day count would
    // overflow.
    double rest = seconds - 86400.0 * p.days;
    p.hours = wholeOf(rest / 3600);
    rest -= 3600.0 * p.hours;
    p.minutes = wholeOf(rest) / 60;
    p.seconds = wholeOf(rest - 60.0 * p.minutes);
    return p;
}

std::string LiveStage::countdownText(double seconds) {
    const Parts p = parts(seconds);
    // Four ints of at most 11 characters, four unit characters of three UTF-8 bytes, seven spaces
    // and the terminator need 64 bytes, so the longest text fits.
    char text[96];
    if (p.days != 0)
        std::snprintf(text, sizeof text, "%d 天 %d 时 %d 分 %d 秒", p.days, p.hours, p.minutes, p.seconds);
    else if (p.hours != 0)
        std::snprintf(text, sizeof text, "%d 时 %d 分 %d 秒", p.hours, p.minutes, p.seconds);
    else if (p.minutes != 0)
        std::snprintf(text, sizeof text, "%d 分 %d 秒", p.minutes, p.seconds);
    else
        std::snprintf(text, sizeof text, "%d 秒", p.seconds);
    return text;
}

LiveStage::Reading LiveStage::apply(const Variant& variant, const core::Value& live, double now,
                                    ui::Button& button, ui::Label* label, Pass pass) {
    const Reading reading = read(live, now);
    // A null label skips the log line as well as the status text, but the button below is still
    // handled.
    if (label) {
        const Parts p = parts(reading.toStart);
        char line[96];
        std::snprintf(line, sizeof line, "%d天%d时%d分%d秒", p.days, p.hours, p.minutes, p.seconds);
        core::log(line);
        if (reading.label) label->setText(*reading.label);
    }
    if (!reading.stage) return reading;
    const bool booking = *reading.stage == Kind::Bookable || *reading.stage == Kind::Booked;
    // The label has been updated by now, so a booking stage goes on counting down during ticks
    // while its button stays untouched.
    if (booking && pass == Pass::Tick && !variant.tickReappliesBooking) return reading;
    const Look& look = variant.look(*reading.stage);
    button.setTitle(look.title);
    button.setBackgroundImage(ui::Image::named(look.image));
    return reading;
}
