// The USER test program's entry point, called by the loader: tests/testapp/testapp in the
// build folder. Its window title ("USER Test"), its menu ("TestMenu"), accelerators and
// dialog ("Test Dialog") are fixed and described at the top of tests/testapp/testapp.h.
#include "tests/testapp/testapp.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    return TestAppMain(instance, previous, commandLine, show);
}

LPCSTR ProgramVersionText() { return "USER Test 1.0"; }
