#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui

// The stage of a live class (bookable, booked, on air, ended) as it follows from its begin and end
// times, read against the run loop's clock, and the student's booking flag. The stage is never stored:
// the live screens carry it only in the title of the live's action button and evaluate it afresh each
// time a row or header is built (and, in the lists, once a second).
class LiveStage {
public:
    enum class Kind { Bookable, Booked, OnAir, Ended };

    struct Look {
        const char* title;
        const char* image;
    };
    // How one screen shows the stages: titles and background images of its button, whether it has a
    // status label, and what its one-second tick re-applies.
    struct Variant {
        Look bookable;
        Look booked;
        Look onAir;
        Look ended;
        // The tick re-applies the whole rule (true), or only the label and the on-air and ended stages,
        // leaving the booking titles the row was built with (false).
        bool tickReappliesBooking;
        const Look& look(Kind kind) const;
    };
    static const Variant kLiveHome;
    static const Variant kLiveModule;
    static const Variant kLiveDetail;

    static constexpr const char* kOnAirLabel = "直播中";
    static constexpr const char* kEndedLabel = "直播已结束, 点击详情查看回放";

    struct Reading {
        double toStart = 0;
        double toEnd = 0;
        // Nothing when no test of the rule holds for the button: it keeps what it shows.
        std::optional<Kind> stage;
        // The status label of the lists; nothing when it keeps what it shows.
        std::optional<std::string> label;
    };

    // Seconds from now to a server time ("yyyy/MM/dd HH:mm:ss", one-digit fields accepted, in the
    // configured time zone); 0 for a time that is missing or cannot be read.
    static double secondsUntil(const core::Value& time, double now);
    // The rule, its three tests made in order, a later one replacing what an earlier one set.
    static Reading read(const core::Value& live, double now);

    // The whole days, hours, minutes and seconds of an interval, each truncated toward zero.
    struct Parts {
        int days;
        int hours;
        int minutes;
        int seconds;
    };
    static Parts parts(double seconds);
    // "%d 天 %d 时 %d 分 %d 秒", dropping leading units only while they are 0: "1 时 0 分 5 秒", "5 秒".
    static std::string countdownText(double seconds);

    enum class Pass { Build, Tick };
    // Applies the stage of live to a button and, in the lists, its status label. A list row logs its
    // four numbers each time it is evaluated. Returns the reading.
    static Reading apply(const Variant& variant, const core::Value& live, double now, ui::Button& button,
                         ui::Label* label, Pass pass = Pass::Build);
};
