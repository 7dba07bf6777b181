// The session runner's state and the procedures its files share: the parsed lines, how a
// line reports a failure, and the small readings of words (numbers, colours, positions).
#pragma once

#include "win/session/session.h"
#include "win/host/host.h"
#include "win/user/user.h"

#include <string>
#include <vector>

struct SessionLine {
    int number = 0;
    std::vector<std::string> words;  // quoted words keep their text without the quotes
};

struct SessionState {
    std::vector<SessionLine> lines;
    size_t next = 0;
    int status = kSessionPassed;  // the first failure's status; the script stops there
    bool programEnded = false;
    int programStatus = 0;
};

SessionState& Session();
// Makes the loaded script the headless host's idle hook.
void SessionInstall();

// A line's words: blanks separate them, `#` starts a comment, double quotes keep blanks
// (with \", \\ and \t, a tab, inside); false with the reason for an unended quote or a NUL character.
bool SessionSplitWords(const std::string& text, std::vector<std::string>* words, std::string* error);
bool ParseFailureWords(const std::vector<std::string>& words, KernelFailure* out, std::string* error);

// A check that did not hold: what was expected and what was seen; the run ends with status 1.
void SessionFail(const SessionLine& line, const std::string& expected, const std::string& seen);
// A line that cannot be carried out (a folder named as a file, a picture that cannot be
// read): the run ends with status 2.
void SessionRefuse(const SessionLine& line, const std::string& why);
bool SessionStopped();

// A text as it is echoed in messages: quoted, control characters written as \xNN, cut to
// a readable length.
std::string Quoted(const std::string& text);
std::string Shown(const std::string& text);

// Readings of words. Numbers are decimal, or hexadecimal after 0x; colours are RRGGBB.
bool ReadNumber(const std::string& s, long* out);
bool ReadColour(const std::string& s, HostPixel* out);
std::string ColourText(HostPixel p);
// "X Y" or "in "Title" X Y" from word `at`: the screen position, or false after a failure.
bool ReadPosition(const SessionLine& line, size_t at, POINT* p, size_t* after);

std::string TextOf(HWND hwnd);
HWND WindowTitled(const std::string& utf8);

// The lines, by family: each runs one line; true when it gave the program input to handle.
bool RunInputLine(const SessionLine& line);
void RunCheck(const SessionLine& line);
void CheckWindowLine(const SessionLine& line, const std::string& what);
void CheckScreenLine(const SessionLine& line, const std::string& what);
void CheckFile(const SessionLine& line);
// Whether a check of the given kind is one of the window family, the screen family.
bool IsWindowCheck(const std::string& what);
bool IsScreenCheck(const std::string& what);
