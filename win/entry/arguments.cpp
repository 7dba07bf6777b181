// The loader's options. Everything after them (or after "--") is the program's command line.
#include "win/entry/loader.h"
#include "win/session/session.h"

#include <cstdio>

namespace {

bool Pair(const std::string& text, char separator, int* a, int* b)
{
    char extra;
    std::string format = std::string("%d") + separator + "%d%c";
    return std::sscanf(text.c_str(), format.c_str(), a, b, &extra) == 2 && *a > 0 && *b > 0;
}

bool Frames(const std::string& text, HeadlessOptions* o)
{
    char extra;
    int b, f, c, m;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &b, &f, &c, &m, &extra) != 4) return false;
    if (b < 0 || f < 0 || c < 0 || m < 0 || b > 64 || f > 64 || c > 128 || m > 128) return false;
    o->border = b;
    o->frame = f;
    o->caption = c;
    o->menu = m;
    return true;
}

bool Version(const std::string& text, int* out)
{
    if (text == "3.0") return *out = 0x0003, true;
    if (text == "3.1" || text == "3.10") return *out = 0x0A03, true;
    return false;
}

}  // namespace

bool ParseLoaderArguments(const std::vector<std::string>& args, LoaderOptions* out, std::string* error)
{
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--version") {
            // Alone: a value after it is the old spelling of --windows-version, which would
            // otherwise end the run early and silently.
            if (args.size() != 1)
                return *error = "--version takes nothing else (the Windows version is --windows-version 3.0)", false;
            out->printVersion = true;
            return true;
        }
        if (a == "--help" || a == "-h") {
            out->printHelp = true;
            return true;
        }
        bool takesValue =
            a == "--session" || a == "--screen" || a == "--frames" || a == "--windows-version" || a == "--fail";
        if (!takesValue) {
            // A file whose name begins with '-' follows "--".
            if (a.size() > 1 && a[0] == '-')
                return *error = "unknown option " + (a.size() > 80 ? a.substr(0, 80) + "..." : a) +
                                "; --help lists the options",
                       false;
            break;
        }
        if (i + 1 >= args.size()) return *error = a + " needs a value", false;
        const std::string& v = args[++i];
        if (a == "--session") {
            out->sessionPath = v;
            out->headless = true;
        } else if (a == "--screen") {
            if (!Pair(v, 'x', &out->screen.screenWidth, &out->screen.screenHeight) || out->screen.screenWidth > 16384 ||
                out->screen.screenHeight > 16384)
                return *error = "--screen takes WIDTHxHEIGHT, for example 1024x768", false;
        } else if (a == "--frames") {
            if (!Frames(v, &out->screen))
                return *error = "--frames takes BORDER,FRAME,CAPTION,MENU, for example 1,4,20,18", false;
        } else if (a == "--fail") {
            KernelFailure failure;
            std::string why;
            if (!ParseFailure(v, &failure, &why))
                return *error = "--fail " + (v.size() > 80 ? v.substr(0, 80) + "..." : v) + ": " + why, false;
            out->failures.push_back(failure);
        } else if (!Version(v, &out->windowsVersion)) {
            return *error = "--windows-version takes 3.0 or 3.1", false;
        }
    }
    std::string line;
    for (; i < args.size(); ++i) line += (line.empty() ? "" : " ") + args[i];
    out->commandLine = line;
    return true;
}
