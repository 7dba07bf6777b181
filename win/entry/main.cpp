// The loader: chooses the host (X11, or the headless host driven by a session script),
// starts KERNEL with the program's path and start folder, plans the failures asked for,
// and calls WinMain with the rest of the command line, as Windows' start-up code does.
#include "win/entry/loader.h"
#include "win/host/x11/x11.h"
#include "win/session/session.h"
#include "win/windows.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// A program that names no version of its own is shown by its file name.
__attribute__((weak)) LPCSTR ProgramVersionText() { return nullptr; }

namespace {

std::string ProgramPath(const char* argv0)
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return argv0;
    path[n] = 0;
    return path;
}

std::string StartFolder()
{
    char dir[PATH_MAX];
    return getcwd(dir, sizeof dir) ? dir : "/";
}

void PrintVersion(const char* argv0)
{
    LPCSTR text = ProgramVersionText();
    if (text && *text) {
        std::printf("%s\n", text);
        return;
    }
    const char* slash = std::strrchr(argv0, '/');
    std::printf("%s (no version given)\n", slash ? slash + 1 : argv0);
}

void PrintHelp(const char* argv0)
{
    const char* slash = std::strrchr(argv0, '/');
    std::printf(
        "Usage: %s [OPTION]... [FILE.ICO]\n"
        "Opens FILE.ICO, or a new icon, in a window of the X display that DISPLAY names.\n"
        "\n"
        "  --help                   print this help and end\n"
        "  --version                print the program's version and end\n"
        "  --windows-version V      the Windows version the program sees: 3.0 or 3.1\n"
        "  --session FILE           run the session script FILE on the headless host\n"
        "  --screen WxH             the headless screen's size, for example 1024x768\n"
        "  --frames B,F,C,M         the headless frames: border, frame, caption, menu\n"
        "  --fail \"KIND [ARG]\"      plan a failure of one platform call, as a session's fail line\n"
        "                           does (alloc [N], window CLASS [N], font FACE, ...); repeatable\n"
        "  --                       what follows is the file, even if it begins with '-'\n"
        "\n"
        "MORVANE_SCALE=N (1 to 8) shows each pixel as N x N on a high-density screen; without it\n"
        "the scale follows the X resource Xft.dpi (192 gives 2).\n",
        slash ? slash + 1 : argv0);
}

}  // namespace

int main(int argc, char** argv)
{
    LoaderOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!ParseLoaderArguments(args, &options, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    if (options.printHelp) {
        PrintHelp(argv[0]);
        return 0;
    }
    if (options.printVersion) {
        PrintVersion(argv[0]);
        return 0;
    }
    if (options.headless) {
        HeadlessStart(options.screen);
        if (!SessionLoadFile(options.sessionPath, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return kSessionRefused;
        }
    } else if (!X11Start(nullptr, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    KernelStartup(ProgramPath(argv[0]).c_str(), StartFolder().c_str());
    KernelHandleSignals();
    if (options.windowsVersion) KernelSetVersion((WORD)options.windowsVersion);
    std::vector<char> commandLine(options.commandLine.begin(), options.commandLine.end());
    commandLine.push_back(0);
    for (const KernelFailure& f : options.failures) KernelPlanFailure(f);
    int status = WinMain(KernelProgramInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL);
    if (options.headless) return SessionFinish(status);
    X11Stop();  // hands the clipboard to a clipboard manager before the display closes
    return status;
}
