// The program's name and version, as the loader's --version prints them. Linked into the
// executable beside WinMain, where it takes the place of the loader's default.
#include "app/frame.h"

#include <cstdio>

LPCSTR ProgramVersionText()
{
    static char text[32];
    std::snprintf(text, sizeof text, "Morvane %1.1f", (double)ProgramVersion);
    return text;
}
