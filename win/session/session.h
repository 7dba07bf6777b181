// Scripted sessions on the headless host: a script's lines act as the person at its mouse
// and keyboard, as other programs (the clipboard, the desktop, the system colours) and as a
// tester who makes chosen platform calls fail, and check what the program shows. The
// runner sits above USER (its checks read the program's windows through the USER
// services); the hosts know nothing of it. The script format is in the README.
#pragma once

#include "win/kernel/kernel.h"

#include <string>

// Statuses of a run: every line ran and every check passed; a check failed; the script
// itself could not be carried out (it does not parse, names a folder as a file, ...).
constexpr int kSessionPassed = 0, kSessionFailed = 1, kSessionRefused = 2;
// Scripts are bounded: a larger one is refused before it is read whole.
constexpr size_t kSessionMaxScriptBytes = 16u << 20;
constexpr size_t kSessionMaxLines = 100000;

// Parses a script and installs it as the headless host's idle hook; its leading `queue`
// lines are put in the host's input queue at once. False with a message when it does not
// parse. The headless host must have been started.
bool SessionLoad(const std::string& text, std::string* error);
// Reads a script file within the bound and loads it; false with a message for the user
// (a folder, a file too large or unreadable, a script that does not parse).
bool SessionLoadFile(const std::string& path, std::string* error);
// After the program ended with programStatus: runs what the script has left for an ended
// program (`check ended` and `check file`), then gives the run's status. Failures have
// been described on stderr.
int SessionFinish(int programStatus = 0);

// Reads a failure as the `fail` line and the loader's --fail take it ("alloc 3",
// "window OrvEdit 2", "font MS Sans Serif"); false with a message when it is not one.
bool ParseFailure(const std::string& text, KernelFailure* out, std::string* error);
