/*
 * Gives each test the same start by resetting the shared run loop, screen, alerts, keyboard,
 * application and notifications. The run loop gets a manual clock, and tests drive it through
 * settle and advance. A derived SetUp has to call this one before it builds its views.
 */
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A clean view layer on a manual clock for each test.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.reset();
        // Repeats until the mode is no longer Tracking, so a test that stopped in mid-drag cannot
        // leave the next one tracking.
        while (loop.mode() == core::RunLoopMode::Tracking)
            loop.endTracking();
        m_clock = std::make_shared<core::ManualClock>();
        loop.setClock(m_clock);
        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        ui::Keyboard::shared().reset();
        ui::Keyboard::shared().setNotifier({});
        ui::Application::shared().reset();
        core::NotificationCenter::defaultCenter().reset();
    }
    void TearDown() override {
        core::RunLoop::main().reset();
        ui::AlertCenter::shared().reset();
    }

    static void settle() { core::RunLoop::main().settle(); }
    static void advance(double seconds) { core::RunLoop::main().advance(seconds); }

    std::shared_ptr<core::ManualClock> m_clock;
};

// A record of calls, compared as a whole.
using CallLog = std::vector<std::string>;
