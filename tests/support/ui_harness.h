// Shared by the USER interface tests: a fresh headless host and USER per test, and input
// queued on the host as a person would give it. Modal loops (dialogs, message boxes, menus)
// read this input; when it runs out the host has nothing left and the loop ends with a quit
// message, so a test whose input does not close a box fails instead of hanging.
#pragma once

#include "harness/run_until_idle.h"
#include "win/host/headless/headless_state.h"
#include "win/session/session.h"
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

// Steps run when the program waits for input and the host has none queued, as a session
// script's lines do: each may look at the screen and the windows, and queue more input.
inline std::deque<std::function<void()>>& Steps()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}
inline void Then(std::function<void()> step) { Steps().push_back(std::move(step)); }

inline bool RunStep()
{
    if (Steps().empty()) return false;
    auto step = std::move(Steps().front());
    Steps().pop_front();
    step();
    return true;
}
inline void IdleStep() { RunStep(); }

struct UiFixture : ::testing::Test {
    void SetUp() override
    {
        SetHost(HeadlessStart());
        UserReset();
        Steps().clear();
        HeadlessSetIdleHook(IdleStep);
    }
    void TearDown() override
    {
        HeadlessSetIdleHook(nullptr);
        Steps().clear();
        UserReset();
    }
};

inline void PushKey(unsigned vk, unsigned ch = 0)
{
    HeadlessKeyDown(vk, ch);
    HeadlessKeyUp(vk);
}

// A key with Shift, Ctrl or Alt held around it.
inline void PushChord(unsigned modifier, unsigned vk, unsigned ch = 0) { HeadlessPressKey(vk, modifier); }

inline void PushText(const std::string& text) { HeadlessTypeText(text); }

// A left click at a screen point: a move there, a press and a release.
inline void PushClick(int x, int y, bool doubleClick = false)
{
    if (doubleClick)
        HeadlessDoubleClick(x, y);
    else
        HeadlessClick(x, y);
}

// The same at a point of a window's client area.
inline void PushClickIn(HWND window, int x, int y, bool doubleClick = false)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    PushClick(p.x, p.y, doubleClick);
}

// Dispatches everything queued and every input on the host, running the steps as the input
// runs out, then removes the quit that an exhausted host leaves.
inline void RunUntilIdle()
{
    while (true) {
        HeadlessRunUntilIdle();
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        if (!Headless().events.empty()) continue;
        if (!RunStep()) break;
    }
}

inline std::string TextOf(HWND window)
{
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}
