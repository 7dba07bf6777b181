// The loader: chooses the host (X11, or the headless host driven by a session script),
// starts KERNEL with the program's path and start folder, and calls WinMain with the rest of
// the command line, as Windows' start-up code does.
#include "win/entry/loader.h"
#include "win/host/x11/x11.h"
#include "win/windows.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

bool StartSession(const LoaderOptions& o)
{
    std::ifstream in(o.sessionPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Cannot read the session script %s\n", o.sessionPath.c_str());
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HeadlessStart(o.screen);
    std::string error;
    if (!SessionLoad(text, &error)) {
        std::fprintf(stderr, "%s: %s\n", o.sessionPath.c_str(), error.c_str());
        return false;
    }
    return true;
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
    if (options.headless) {
        if (!StartSession(options)) return 1;
    } else if (!X11Start(nullptr, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    KernelStartup(ProgramPath(argv[0]).c_str(), StartFolder().c_str());
    if (options.version) KernelSetVersion((WORD)options.version);
    std::vector<char> commandLine(options.commandLine.begin(), options.commandLine.end());
    commandLine.push_back(0);
    int status = WinMain(KernelProgramInstance(), nullptr, commandLine.data(), SW_SHOWNORMAL);
    if (options.headless) return SessionFinish();
    return status;
}
