// The page's loader: the browser's drive (IndexedDB, mounted at /drive by the page before
// this runs) is the program's home drive and its folder, so the icons saved there and the
// settings file beside the program stay between visits; the help file is placed beside the
// program from the page's bundle. Then WinMain runs on the web host, as on the others.
#include "win/host/web/web_state.h"
#include "win/kernel/kernel.h"
#include "win/windows.h"

#include <emscripten.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>

EM_JS(int, WebPageScreenWidth, (), { return Module.web.screenWidth(); });
EM_JS(int, WebPageScreenHeight, (), { return Module.web.screenHeight(); });
EM_JS(void, WebProgramEnded, (int status), { Module.web.ended(status); });

namespace {

constexpr char kDrive[] = "/drive";
constexpr char kProgram[] = "/drive/morvane";

// The bundled help file, copied beside the program at every start so that it is the
// page's own version.
void PlaceHelpFile()
{
    std::ifstream in("/app/morvanik.hlp", std::ios::binary);
    std::ofstream out(std::string(kDrive) + "/morvanik.hlp", std::ios::binary | std::ios::trunc);
    if (in && out) out << in.rdbuf();
}

}  // namespace

int main()
{
    setenv("HOME", kDrive, 1);  // the drive is the home drive, H:
    // Emscripten's C library starts with a mask of 0777, which would make every file saved
    // unreadable; a desktop session's usual mask instead.
    umask(022);
    SetHost(&WebDriver());
    WebResizeScreen(WebPageScreenWidth(), WebPageScreenHeight());
    PlaceHelpFile();
    KernelStartup(kProgram, kDrive);
    char commandLine[] = "";
    int status = WinMain(KernelProgramInstance(), nullptr, commandLine, SW_SHOWNORMAL);
    WebProgramEnded(status);
    return status;
}
