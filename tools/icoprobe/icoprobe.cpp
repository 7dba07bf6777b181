// icoprobe: runs the program's own .ico reader (and with --resave its writer) on the
// headless host and prints what it read.
//
//   icoprobe FILE...          for each FILE, either
//                               FILE<TAB>accepted, 32 rows of the image (a hex digit for an
//                               opaque pixel's colour index, '.' for a transparent one, top
//                               row first) and "palette" with the 16 entries as BBGGRR,
//                             or FILE<TAB>refused<TAB>MESSAGE, the message as the reader
//                               showed it in its message box (answered by pressing Enter).
//   icoprobe --resave IN OUT  reads IN, writes OUT with the writer, then prints as for IN.
//
// Exit status: 0 when every file was accepted, 1 when one was refused, 2 on wrong use.
#include "app/startup.h"
#include "files/files.h"
#include "image/image.h"
#include "records/state.h"
#include "win/host/headless/headless.h"
#include "win/windows.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "harness/answer_boxes.h"

namespace {

std::string ToDos(const char* hostPath)
{
    std::string absolute = hostPath;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        absolute = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + absolute;
    }
    std::string dos;
    if (!HostPathToDos(absolute, &dos)) dos = hostPath;  // the reader then refuses it with its own message
    return dos;
}

void FreshImage()
{
    ResetProgram();
    CreateBlankImage();
}

void PrintImage(const char* file)
{
    std::printf("%s\taccepted\n", file);
    LockedBlock bits(WorkImage.bits);
    for (int y = 0; y < 32; ++y) {
        char row[33];
        for (int x = 0; x < 32; ++x)
            row[x] = GetMaskBit(x, y, bits.bytes) ? '.' : "0123456789abcdef"[GetColorIndex(x, y, bits.bytes)];
        row[32] = '\0';
        std::printf("%s\n", row);
    }
    std::printf("palette");
    for (COLORREF c : ColorTable) std::printf(" %06X", (unsigned)c);
    std::printf("\n");
}

// Reads one file (and writes it again when out is given); false when something was refused.
bool Probe(const char* file, const char* out)
{
    FreshImage();
    std::string path = ToDos(file);
    int result = 0;
    std::vector<std::string> boxes = AnswerBoxes([&] { result = ReadIconFile(path.c_str()); });
    if (result == 0 && out) {
        std::string target = ToDos(out);
        std::vector<std::string> more = AnswerBoxes([&] { result = WriteIconFile(target.c_str()); });
        boxes.insert(boxes.end(), more.begin(), more.end());
    }
    if (result != 0) {
        std::printf("%s\trefused\t%s\n", file, boxes.empty() ? "" : boxes.back().c_str());
        return false;
    }
    PrintImage(file);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool resave = argc > 1 && std::strcmp(argv[1], "--resave") == 0;
    if (argc < 2 || (resave && argc != 4)) {
        std::fprintf(stderr, "usage: icoprobe FILE... | icoprobe --resave IN OUT\n");
        return 2;
    }
    SetHost(HeadlessStart());
    char cwd[PATH_MAX], self[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    self[length > 0 ? length : 0] = '\0';
    KernelStartup(length > 0 ? self : argv[0], getcwd(cwd, sizeof cwd) ? cwd : "/");
    if (resave) return Probe(argv[2], argv[3]) ? 0 : 1;
    bool all = true;
    for (int i = 1; i < argc; ++i) all = Probe(argv[i], nullptr) && all;
    return all ? 0 : 1;
}
