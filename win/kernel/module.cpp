// The running program as a module: its file name in the DOS view, its instance, the display
// driver module and its CHECKCURSOR export, the Windows version, and the start-up hook the
// loader calls before WinMain.
#include "win/host/host.h"
#include "win/kernel/kernel_internal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

struct ModuleState {
    std::string dosPath;    // the program's file, "Z:\...\morvane"; empty before start-up
    WORD version = 0x0A03;  // 3.10
};

ModuleState module;

// Module handles are tokens: nothing is ever read through them.
HMODULE const kProgramModule = reinterpret_cast<HMODULE>(uintptr_t{0x0F10});
HMODULE const kDisplayModule = reinterpret_cast<HMODULE>(uintptr_t{0x0D10});

constexpr WORD kDosVersion = 0x0500;  // DOS 5.0, major in the high byte

// The display driver's CHECKCURSOR: the pointer may have been drawn over, so the host
// shows it again.
intptr_t CALLBACK CheckCursor()
{
    if (HasHost() && Host().RefreshPointer) Host().RefreshPointer();
    return 0;
}

// The user's home folder is drive H:, the place users keep their files; Z: is the whole
// file system. A home that is no absolute folder, or is the root itself, adds no drive.
void MapHomeDrive()
{
    const char* home = std::getenv("HOME");
    struct stat info;
    if (!home || home[0] != '/' || stat(home, &info) != 0 || !S_ISDIR(info.st_mode)) return;
    std::string root;
    if (KernelMapDrive('H', home) && DosPathToHost("H:\\", &root) && root == "/") KernelUnmapDrive('H');
}

// An installed program lies in <prefix>/lib/<name>/, with bin/<name> a link to it: its
// settings are each user's, even where that folder is writable (root's /usr/local, a prefix
// of ~/.local). A build folder or a copy anywhere else is no installation.
bool InstalledFolder(std::string folder, const std::string& name)
{
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string tail = "/lib/" + name;
    return folder.size() >= tail.size() && folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0;
}

// The start folder in the DOS view. One that a DOS path cannot name (a name holding a colon
// or a wildcard, a path too long) gives way to its nearest enclosing folder that can be
// named, and rather than the root of the whole file system to the home drive: the program
// never lists or saves in a folder the user did not choose, and the file dialog's directory
// text shows where it is.
std::string StartFolderDos(const std::string& hostStartDir)
{
    std::string host = hostStartDir, dos;
    while (!HostPathToDos(host, &dos)) {
        size_t slash = host.find_last_of('/');
        if (slash == std::string::npos || host == "/") return "";
        host = slash == 0 ? "/" : host.substr(0, slash);
    }
    if (host != hostStartDir && dos == "Z:\\" && KernelDrives().find('H') != std::string::npos) return "H:\\";
    return dos;
}

}  // namespace

// The module name Windows would give the program: its file name without extension.
std::string ProgramModuleName()
{
    size_t slash = module.dosPath.find_last_of('\\');
    std::string name = module.dosPath.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.substr(0, name.find('.'));
}

void KernelStartup(const char* hostProgramPath, const char* hostStartDir)
{
    ResetDriveView();
    ForgetTemporarySearches();
    MapHomeDrive();
    module.dosPath.clear();
    std::string dos;
    if (hostProgramPath && HostPathToDos(hostProgramPath, &dos)) module.dosPath = dos;
    if (hostStartDir) dos = StartFolderDos(hostStartDir);
    if (hostStartDir && !dos.empty()) {
        KernelSetCurrentDrive(dos[0]);
        KernelSetCurrentDirectory(dos.c_str());
    }
}

HINSTANCE KernelProgramInstance() { return kProgramModule; }

void KernelSetVersion(WORD version) { module.version = version; }

DWORD GetVersion() { return (DWORD{kDosVersion} << 16) | module.version; }

std::string ProgramDosFolder()
{
    size_t slash = module.dosPath.find_last_of('\\');
    if (slash == std::string::npos) return "";
    return module.dosPath.substr(0, slash + 1);
}

int GetModuleFileName(HINSTANCE instance, LPSTR out, int size)
{
    if (!out || size <= 0) return 0;
    out[0] = '\0';
    if (instance == kDisplayModule) return 0;  // every other instance is the one program's
    if (module.dosPath.empty() || module.dosPath.size() > static_cast<size_t>(size - 1)) return 0;
    std::memcpy(out, module.dosPath.c_str(), module.dosPath.size() + 1);
    return static_cast<int>(module.dosPath.size());
}

HMODULE GetModuleHandle(LPCSTR name)
{
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    if (lstrcmpi(name, "DISPLAY") == 0) return kDisplayModule;
    std::string own = ProgramModuleName();
    if (!own.empty() && lstrcmpi(name, own.c_str()) == 0) return kProgramModule;
    return nullptr;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name)
{
    if (handle != kDisplayModule || !name || IS_INTRESOURCE(name)) return nullptr;
    bool windows30 = HIBYTE(module.version) == 0;
    if (windows30 && lstrcmpi(name, "CHECKCURSOR") == 0) return CheckCursor;
    return nullptr;
}

DWORD GetWinFlags() { return WF_PMODE | WF_CPU386 | WF_ENHANCED | WF_80x87; }

// One task, one thread: there is nobody to yield to.
void Yield() {}

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) { return procedure; }
void FreeProcInstance(FARPROC) {}

BOOL KernelSettingsFolder(LPSTR out, UINT size)
{
    if (!out || size == 0) return FALSE;
    out[0] = '\0';
    std::string folder = ProgramDosFolder(), host;
    bool beside = !folder.empty() && DosPathToHost(folder.c_str(), &host) &&
                  !InstalledFolder(host, ProgramModuleName()) && access(host.c_str(), W_OK) == 0;
    if (!beside) {
        // The desktop's place for a program's settings: absolute paths only, as the rule says.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        std::string base;
        if (config && config[0] == '/')
            base = config;
        else if (home && home[0] == '/')
            base = std::string(home) + "/.config";
        else
            return FALSE;
        std::string name = ProgramModuleName();
        if (name.empty()) return FALSE;
        std::string target = base + "/" + name;
        for (size_t at = 1; at <= target.size(); ++at) {  // each missing folder on the way, as mkdir -p
            if (at != target.size() && target[at] != '/') continue;
            std::string part = target.substr(0, at);
            struct stat info;
            if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), 0700) != 0) return FALSE;
        }
        if (!HostPathToDos(target, &folder)) return FALSE;
        if (folder.back() != '\\') folder += '\\';
    }
    if (folder.size() + 1 > size) return FALSE;
    std::memcpy(out, folder.c_str(), folder.size() + 1);
    return TRUE;
}
