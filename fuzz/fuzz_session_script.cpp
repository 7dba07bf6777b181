// Plays arbitrary session scripts against the editor in process: the script is read whole
// (its bounds, words, quotes and shapes), and a script that parses runs to its end against
// the editor's own WinMain, its menus, dialogs, file commands, clipboard and capture, with
// the program's end and the file checks after it. Nothing may crash, hang or read beyond a
// buffer, whatever the lines say; a refused script says why. The editor reaches only a
// folder of its own (drive H:, the only drive), where its saves, its settings and its
// recovery files go; screenshots and signals are left out, since they would write beside
// the fuzzer or end it.
#include "files/files.h"
#include "harness/editor_start.h"
#include "image/image.h"
#include "records/state.h"
#include "resources/resources.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The editor's own folder: its program file stands in for the real one, so that the help
// file and the settings lie beside it; the folder is emptied before every script.
struct SandboxFolder {
    fs::path path;
    SandboxFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~SandboxFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& Sandbox()
{
    static const SandboxFolder folder;
    return folder.path;
}

void FreshSandbox()
{
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(Sandbox(), ignored)) fs::remove_all(e.path(), ignored);
    std::FILE* program = std::fopen((Sandbox() / "morvane").c_str(), "w");
    if (program) std::fclose(program);
    std::FILE* help = std::fopen((Sandbox() / "morvanik.hlp").c_str(), "w");
    if (help) {
        std::fputs(
            "@topic index Morvane\nThe editor's help, as a {link|other} shows.\n@topic other Other\nMore.\n", help);
        std::fclose(help);
    }
    // The sandbox is the home, so drive H: (where the program is found and starts); the
    // whole file system, Z:, is taken away.
    setenv("HOME", Sandbox().c_str(), 1);
    setenv("XDG_STATE_HOME", (Sandbox() / "state").c_str(), 1);
    KernelStartup((Sandbox() / "morvane").c_str(), Sandbox().c_str());
    KernelUnmapDrive('Z');
}

// What the runner says of each failing line would drown the fuzzer's own reports.
struct QuietStderr {
    int saved = dup(2);
    QuietStderr()
    {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2), close(null);
    }
    ~QuietStderr()
    {
        if (saved >= 0) dup2(saved, 2), close(saved);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string script((const char*)data, size);
    if (script.find("screenshot") != std::string::npos || script.find("signal") != std::string::npos) return 0;
    UserReset();
    HeadlessStart({640, 480});
    KernelResetFailures();
    FreshSandbox();
    ResetEditorRecords();  // as a fresh process has them
    std::string error;
    QuietStderr quiet;
    if (SessionLoad(script, &error)) {
        int status = WinMain(KernelProgramInstance(), nullptr, (LPSTR) "", SW_SHOWNORMAL);
        SessionFinish(status);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    HeadlessSetIdleHook(nullptr);
    KernelResetFailures();
    UserReset();
    ResetEditorRecords();
    return 0;
}
