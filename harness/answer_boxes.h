// Message boxes answered by input, as a person answers them, for tests, benchmarks, fuzz
// targets and probes: while an operation runs, the headless host calls back whenever the
// program waits for input; a message box on top is then read (its caption and the text of
// its static children) and its button pressed.
#pragma once

#include "win/host/headless/headless.h"
#include "win/user/ui_internal.h"
#include "win/windows.h"

#include <functional>
#include <string>
#include <vector>

namespace answer_boxes {

inline std::vector<std::string>* texts = nullptr;
inline std::vector<std::string> captions;  // the captions of the boxes of the last run
inline unsigned key = 0x0D;
inline int idleWithoutBox = 0;

inline BOOL CALLBACK CollectText(HWND child, LPARAM data)
{
    char className[32] = "";
    GetClassName(child, className, sizeof className);
    int length = GetWindowTextLength(child);
    if (lstrcmpi(className, "Static") != 0 || length <= 0) return TRUE;
    std::string text((size_t)length + 1, '\0');
    GetWindowText(child, text.data(), length + 1);
    text.resize((size_t)length);
    std::string* out = (std::string*)data;
    if (out->empty()) *out = text;
    return TRUE;
}

// The dialog or message box on top, waiting for an answer: the innermost modal window
// that USER runs, when it shows a text of its own.
inline HWND BoxOnTop()
{
    HWND window = TopModalWindow();
    if (!window || !IsWindowVisible(window)) return nullptr;
    std::string text;
    EnumChildWindows(window, CollectText, (LPARAM)&text);
    return text.empty() ? nullptr : window;
}

inline void OnIdle()
{
    HWND box = BoxOnTop();
    if (!box) {
        // Nothing to answer: after a long wait press the key anyway, so a box that cannot be
        // read still ends, and the run reports it.
        if (++idleWithoutBox < 1000) return;
        texts->push_back("<a message box that could not be read>");
        idleWithoutBox = 0;
        HeadlessPressKey(key);
        return;
    }
    std::string text;
    EnumChildWindows(box, CollectText, (LPARAM)&text);
    texts->push_back(text);
    char caption[256] = "";
    GetWindowText(box, caption, sizeof caption);
    captions.push_back(caption);
    idleWithoutBox = 0;
    HeadlessPressKey(key);
}

}  // namespace answer_boxes

// Runs operation; every message box shown meanwhile is read and answered by pressing key
// (Enter presses the default button, Escape cancels). Returns the boxes' texts in order.
inline std::vector<std::string> AnswerBoxes(const std::function<void()>& operation, unsigned key = 0x0D)
{
    std::vector<std::string> texts;
    answer_boxes::texts = &texts;
    answer_boxes::key = key;
    answer_boxes::idleWithoutBox = 0;
    answer_boxes::captions.clear();
    HeadlessSetIdleHook(answer_boxes::OnIdle);
    operation();
    HeadlessSetIdleHook(nullptr);
    answer_boxes::texts = nullptr;
    return texts;
}
