// Feeds arbitrary bytes to the .ico reader as a file, on the headless host. A read either
// succeeds with SavedImage holding the image and no message, or fails with exactly one
// warning box (caption "Morvane", OK, the exclamation icon) whose text is one of the reader's
// messages naming the file, SavedImage empty and WorkImage as it was; anything else stops
// the run. The box is answered where MessageBox receives it, after its buttons are chosen
// and before a window and a modal loop are made, since nearly every input is refused:
// MORVANE_FUZZ_BOXES=input answers it by input as a person would instead (slower).
#include "files/files.h"
#include "image/image.h"
#include "records/state.h"
#include "harness/answer_boxes.h"
#include "win/host/headless/headless.h"
#include "win/windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_folder, g_host, g_dos;
bool g_byInput = false;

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
    g_byInput = getenv("MORVANE_FUZZ_BOXES") && std::strcmp(getenv("MORVANE_FUZZ_BOXES"), "input") == 0;
}

void Check(bool ok)
{
    if (!ok) __builtin_trap();
}

// The reader's refusals, each with the file's path where %s stands.
// clang-format off
const char* const kMessages[] = {
    "Unable to open file:  %s", "File  %s  is not an icon file", "Unable to allocate memory for  %s  directory",
    "File  %s  is not a 16 color icon", "File  %s  is not a 32 X 32 icon",
    "Unable to allocate memory for  %s  bitmap header", "Error while searching icon file:  %s",
    "Error while reading bitmap info from icon file:  %s", "Unable to allocate memory for  %s  bitmap",
    "Error while reading bitmap from icon file:  %s",
};
// clang-format on

bool IsReaderMessage(const std::string& text)
{
    for (const char* format : kMessages) {
        std::string m = format;
        m.replace(m.find("%s"), 2, g_dos);
        if (text == m) return true;
    }
    return false;
}

std::vector<std::string> g_boxes;

int AnswerAtOnce(LPCSTR text, LPCSTR caption, UINT style)
{
    Check(std::strcmp(caption, "Morvane") == 0 && style == (MB_OK | MB_ICONEXCLAMATION));
    g_boxes.push_back(text);
    return IDOK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    FILE* f = std::fopen(g_host.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    EmptyImageSlot(&SavedImage);
    BYTE before[ICON_BITS_BYTES];
    {
        LockedBlock bits(WorkImage.bits);
        std::memcpy(before, bits.bytes, sizeof before);
    }
    int result = 0;
    std::vector<std::string> boxes;
    if (g_byInput) {
        boxes = AnswerBoxes([&] { result = ReadIconFile(g_dos.c_str()); });
    } else {
        g_boxes.clear();
        SetMessageBoxAnswer(AnswerAtOnce);
        result = ReadIconFile(g_dos.c_str());
        SetMessageBoxAnswer(nullptr);
        boxes = g_boxes;
    }
    if (result == 0) {
        Check(boxes.empty() && (SavedImage.flags & SLOT_HAS_BUFFERS) && CompareWithSaved() == 0);
    } else {
        Check(result == -1 && boxes.size() == 1 && IsReaderMessage(boxes[0]) && SavedImage.flags == 0 &&
              !SavedImage.bits);
        LockedBlock bits(WorkImage.bits);
        Check(std::memcmp(before, bits.bytes, sizeof before) == 0);
    }
    Check(KernelOpenFiles() == 0);
    return 0;
}
