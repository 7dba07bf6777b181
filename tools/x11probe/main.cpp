// x11probe COMMAND ...: the X11 host's probe, for the end-to-end tests and by hand.
//   demo [TITLE [X Y]]       a window with a known picture that logs its events (see demo.cpp)
//   cursor                   prints the pointer's image: '.' clear, '#' black, 'o' white, '?' other
//   hold-clipboard           owns CLIPBOARD and never answers, until killed
//   silent-manager           a clipboard manager that never answers a hand-over, until killed
//   owner SELECTION          status 0 when some window owns the selection
//   keep-clipboard FILE      a clipboard manager for one hand-over: saves the image/png it
//                            is handed into FILE, within 20 seconds
//   ping WINDOW              pings the window as a window manager does; status 0 when it
//                            answered within 5 seconds
#include "tools/x11probe/probe.h"
#include "win/host/x11/observe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char Shade(uint32_t argb)
{
    if ((argb >> 24) == 0) return '.';
    if ((argb & 0xffffff) == 0) return '#';
    if ((argb & 0xffffff) == 0xffffff) return 'o';
    return '?';
}

int PrintCursor()
{
    X11CursorShot shot;
    if (!X11InspectCursor(nullptr, &shot)) {
        std::fprintf(stderr, "x11probe: cannot read the cursor (no display or no XFixes)\n");
        return 1;
    }
    std::printf("cursor %dx%d hot %d,%d\n", shot.width, shot.height, shot.hotX, shot.hotY);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) std::putchar(Shade(shot.argb[(size_t)y * shot.width + x]));
        std::putchar('\n');
    }
    return 0;
}

int HoldSilent(const char* selection)
{
    if (!X11InspectHoldSilent(nullptr, selection)) {
        std::fprintf(stderr, "x11probe: cannot own %s\n", selection);
        return 1;
    }
    std::printf("holding\n");
    std::fflush(stdout);
    for (;;) pause();
}

void SayManaging()
{
    std::printf("managing\n");
    std::fflush(stdout);
}

int KeepClipboard(const char* path)
{
    if (!X11InspectKeepClipboard(nullptr, path, 20, SayManaging)) {
        std::fprintf(stderr, "x11probe: no clipboard was handed over\n");
        return 1;
    }
    std::printf("kept\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "demo") == 0) return ProbeDemo(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "cursor") == 0) return PrintCursor();
    if (argc >= 2 && std::strcmp(argv[1], "hold-clipboard") == 0) return HoldSilent("CLIPBOARD");
    if (argc >= 2 && std::strcmp(argv[1], "silent-manager") == 0) return HoldSilent("CLIPBOARD_MANAGER");
    if (argc >= 3 && std::strcmp(argv[1], "owner") == 0) return X11InspectOwned(nullptr, argv[2]) ? 0 : 1;
    if (argc >= 3 && std::strcmp(argv[1], "keep-clipboard") == 0) return KeepClipboard(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "ping") == 0) {
        bool answered = X11InspectPing(nullptr, std::strtoul(argv[2], nullptr, 0), 5);
        std::printf(answered ? "answered\n" : "no answer\n");
        return answered ? 0 : 1;
    }
    std::fprintf(stderr, "usage: x11probe demo | cursor | hold-clipboard | silent-manager | owner | keep-clipboard | ping\n");
    return 2;
}
