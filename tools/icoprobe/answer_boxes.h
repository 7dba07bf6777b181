// Message boxes answered by input, as a person answers them: while an operation runs, each
// message box it shows is read from the screen and its button pressed with a key.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs operation; every message box shown meanwhile is read and answered by pressing key
// (Enter presses the default button, Escape cancels). Returns the boxes' texts in order.
std::vector<std::string> AnswerBoxes(const std::function<void()>& operation, unsigned key = 0x0D);
