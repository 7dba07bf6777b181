// The test program's entry point, called by the loader.
#include "tests/testapp/testapp.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    return TestAppMain(instance, previous, commandLine, show);
}
