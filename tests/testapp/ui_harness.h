// Shared by the USER interface tests: a fresh headless host and USER per test, and input
// queued on the host as a person would give it. Modal loops (dialogs, message boxes, menus)
// read this input; when it runs out the host has nothing left and the loop ends with a quit
// message, so a test whose input does not close a box fails instead of hanging.
#pragma once

#include "win/host/headless/headless_state.h"
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

// Steps run when the program waits for input and the host has none queued, as a session
// script's lines do: each may look at the screen and the windows, and queue more input.
inline std::deque<std::function<void()>>& Steps() {
    static std::deque<std::function<void()>> steps;
    return steps;
}
inline void Then(std::function<void()> step) { Steps().push_back(std::move(step)); }

inline bool SteppedNextEvent(HostEvent* event, int timeoutMs) {
    while (true) {
        if (HeadlessNextEvent(event, timeoutMs)) return true;
        if (timeoutMs == 0 || Steps().empty()) return false;  // a peek never runs a step
        auto step = std::move(Steps().front());
        Steps().pop_front();
        step();
    }
}

struct UiFixture : ::testing::Test {
    HostDriver driver{};
    void SetUp() override {
        driver = *HeadlessStart();
        driver.NextEvent = SteppedNextEvent;
        SetHost(&driver);
        Steps().clear();
        UserReset();
    }
    void TearDown() override {
        Steps().clear();
        UserReset();
    }
};

inline void PushEvent(HostEvent e) {
    HeadlessState& h = Headless();
    e.time = ++h.clock;
    h.events.push_back(e);
}

inline void PushKey(unsigned vk, unsigned ch = 0, unsigned modifiers = 0) {
    HostEvent down;
    down.type = HostEventType::KeyDown;
    down.vk = vk;
    down.ch = ch;
    down.modifiers = modifiers;
    PushEvent(down);
    HostEvent up = down;
    up.type = HostEventType::KeyUp;
    up.ch = 0;
    PushEvent(up);
}

// A key with Shift, Ctrl or Alt held: the modifier's own press and release around it.
inline void PushChord(unsigned modifier, unsigned vk, unsigned ch = 0) {
    unsigned modifierVk = modifier == HostShift ? VK_SHIFT : modifier == HostControl ? VK_CONTROL : VK_MENU;
    HostEvent down;
    down.type = HostEventType::KeyDown;
    down.vk = modifierVk;
    down.modifiers = modifier;
    PushEvent(down);
    PushKey(vk, ch, modifier);
    HostEvent up;
    up.type = HostEventType::KeyUp;
    up.vk = modifierVk;
    PushEvent(up);
}

inline void PushText(const std::string& text) {
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        unsigned vk = (u >= 'a' && u <= 'z') ? u - 32 : u;
        PushKey(vk, u);
    }
}

inline void PushMouse(HostEventType type, int x, int y, int button, unsigned buttons, bool doubleClick = false) {
    HostEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = buttons;
    e.doubleClick = doubleClick;
    PushEvent(e);
}

// A left click at a screen point: a move there, a press and a release.
inline void PushClick(int x, int y, bool doubleClick = false) {
    PushMouse(HostEventType::MouseMove, x, y, 0, 0);
    PushMouse(HostEventType::ButtonDown, x, y, HostLeft, 1, doubleClick);
    PushMouse(HostEventType::ButtonUp, x, y, HostLeft, 0);
}

// The same at a point of a window's client area.
inline void PushClickIn(HWND window, int x, int y, bool doubleClick = false) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    PushClick(p.x, p.y, doubleClick);
}

// Dispatches everything queued and every input on the host, then removes the quit that an
// exhausted host leaves.
inline void RunUntilIdle() {
    MSG msg;
    while (true) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (Headless().events.empty()) break;
    }
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

inline std::string TextOf(HWND window) {
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}
