// Text for older X clients: STRING and WM_NAME are Latin-1, the host boundary is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string X11Latin1ToUtf8(const uint8_t* text, size_t length);
// Characters beyond Latin-1 become '?'; malformed sequences are dropped.
std::string X11Utf8ToLatin1(const std::string& utf8);
// True when the text is Latin-1 characters alone, none of them a control other than tab and
// newline (what a STRING property may hold), with those characters in *latin.
bool X11Utf8IsLatin1Text(const std::string& utf8, std::string* latin);
