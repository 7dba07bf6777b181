// What a Windows 3.x program includes: the KERNEL, GDI and USER services.
#pragma once

#include "win/windef.h"
#include "win/kernel/kernel.h"
#include "win/gdi/gdi.h"
#include "win/user/user.h"

// The program's entry point, called by the loader in win/entry once a host is chosen.
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
// The program's name and version as `--version` prints them ("Morvane 1.0"); a program
// that defines none is named by its file. The loader's default is weak: define this in a
// file linked into the executable itself (a library member is not pulled in to replace it).
LPCSTR ProgramVersionText();
