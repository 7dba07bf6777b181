// x11probe COMMAND ...: the X11 host's probe, for the end-to-end tests and by hand.
//   demo [TITLE [X Y]]       a window with a known picture that logs its events (see demo.cpp)
//   cursor                   prints the pointer's image: '.' clear, '#' black, 'o' white, '?' other
//   hold-clipboard           owns CLIPBOARD and never answers, until killed
//   silent-manager           a clipboard manager that never answers a hand-over, until killed
//   owner SELECTION          status 0 when some window owns the selection
//   drop WINDOW X Y FILE...  drags the files onto the window at (X, Y) of the screen as a file
//                            manager does and drops them if it accepts; prints "taken",
//                            "refused" or "no answer" (status 1)
//   keep-clipboard FILE      a clipboard manager for one hand-over: saves the image/png it
//                            is handed into FILE, within 20 seconds
//   ping WINDOW              pings the window as a window manager does; status 0 when it
//                            answered within 5 seconds
#include "tools/x11probe/probe.h"
#include "win/host/x11/observe.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// A file: URI of an absolute path, every byte but the unreserved ones and '/' escaped.
std::string FileUri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += (char)c;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

int Drop(int argc, char** argv)
{
    std::string list;
    for (int i = 3; i < argc; ++i) list += FileUri(argv[i]) + "\r\n";
    X11DropResult r =
        X11InspectDrop(nullptr, std::strtoul(argv[0], nullptr, 0), std::atoi(argv[1]), std::atoi(argv[2]), list, 5);
    std::printf("%s\n", r == X11DropResult::Taken ? "taken" : r == X11DropResult::Refused ? "refused" : "no answer");
    return r == X11DropResult::NoAnswer ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "demo") == 0) return ProbeDemo(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "cursor") == 0) return PrintCursor();
    if (argc >= 2 && std::strcmp(argv[1], "hold-clipboard") == 0) return HoldSilent("CLIPBOARD");
    if (argc >= 2 && std::strcmp(argv[1], "silent-manager") == 0) return HoldSilent("CLIPBOARD_MANAGER");
    if (argc >= 6 && std::strcmp(argv[1], "drop") == 0) return Drop(argc - 2, argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "owner") == 0) return X11InspectOwned(nullptr, argv[2]) ? 0 : 1;
    if (argc >= 3 && std::strcmp(argv[1], "keep-clipboard") == 0) return KeepClipboard(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "ping") == 0) {
        bool answered = X11InspectPing(nullptr, std::strtoul(argv[2], nullptr, 0), 5);
        std::printf(answered ? "answered\n" : "no answer\n");
        return answered ? 0 : 1;
    }
    std::fprintf(stderr,
        "usage: x11probe demo | cursor | hold-clipboard | silent-manager | owner | keep-clipboard | ping | drop\n");
    return 2;
}
