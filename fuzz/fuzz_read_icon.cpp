// Feeds arbitrary bytes to the .ico reader as a file, on the headless host, its message
// boxes answered by input. A read either succeeds with SavedImage holding the image or
// fails with SavedImage empty and WorkImage as it was; anything else stops the run.
#include "app/state.h"
#include "files/files.h"
#include "image/image.h"
#include "tools/icoprobe/answer_boxes.h"
#include "win/host/headless/headless.h"
#include "win/windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder, g_host, g_dos;

void CleanUp()
{
    std::remove(g_host.c_str());
    rmdir(g_folder.c_str());
}

// The icon file lies in a folder of its own, made for the run and taken away after it.
void Start()
{
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-read-icon-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    g_folder = pattern;
    SetHost(HeadlessStart());
    KernelStartup((g_folder + "/morvane").c_str(), g_folder.c_str());
    g_host = g_folder + "/icon.ico";
    HostPathToDos(g_host, &g_dos);
    std::atexit(CleanUp);
    CreateBlankImage();
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    FILE* f = std::fopen(g_host.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    EmptyImageSlot(&SavedImage);
    BYTE before[ICON_BITS_BYTES];
    {
        LockedBlock bits(WorkImage.bits);
        std::memcpy(before, bits.bytes, sizeof before);
    }
    int result = 0;
    std::vector<std::string> boxes = AnswerBoxes([&] { result = ReadIconFile(g_dos.c_str()); });
    if (result == 0) {
        Check(boxes.empty() && (SavedImage.flags & SLOT_HAS_BUFFERS) && CompareWithSaved() == 0);
    } else {
        Check(result == -1 && boxes.size() == 1 && SavedImage.flags == 0 && !SavedImage.bits);
        LockedBlock bits(WorkImage.bits);
        Check(std::memcmp(before, bits.bytes, sizeof before) == 0);
    }
    Check(KernelOpenFiles() == 0);
    return 0;
}
