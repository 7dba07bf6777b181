// What the icon model's integration tests share: the headless host with the KERNEL started
// on it, a fresh program-wide image, the corpus table, and message boxes answered by input.
#pragma once

#include "app/startup.h"
#include "files/files.h"
#include "image/image.h"
#include "records/state.h"
#include "harness/answer_boxes.h"
#include "harness/editor_start.h"
#include "tests/support/menu_state.h"
#include "tests/support/temp_folder.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace model_test {

inline std::string CorpusDir()
{
    char real[PATH_MAX];
    std::string dir = std::string(MORVANE_CORPUS_DIR);
    return realpath(dir.c_str(), real) ? std::string(real) : dir;
}

// The process's own temporary folder, removed when the process ends.
inline const TempFolder& ProcessTempFolder()
{
    static TempFolder folder("morvane-model-test");
    return folder;
}

// A fresh folder for the running test alone (tests run in parallel processes).
inline std::string FreshTestDir()
{
    if (!ProcessTempFolder().Made()) ADD_FAILURE() << "no temporary folder could be made";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = ProcessTempFolder().path / (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir, ignored);
    return dir.string();
}

inline std::string DosPath(const std::string& host)
{
    std::string dos;
    HostPathToDos(host, &dos);
    return dos;
}

// A corpus file's DOS path through a drive letter of its own, so that the path holds no dot
// but the file's own wherever the corpus lies (a dot in a folder name would keep the reader
// from adding ".ico" to a name without one).
inline std::string CorpusDosPath(const std::string& file)
{
    KernelMapDrive('K', CorpusDir() + "/files");
    return "K:\\" + file;
}

// A fresh program-wide image: blank, untitled, no undo copy, default palette and colours.
inline void ResetImage()
{
    ResetProgram();
    CreateBlankImage();
}

// A fresh host and USER, the KERNEL started for a program file in the process's folder, and
// a fresh program-wide image: blank, untitled, default palette and colours; no windows.
inline void StartModel()
{
    static HostDriver driver;
    StartHeadlessHost(&driver, 1024, 768);
    char cwd[PATH_MAX];
    ResetEditorRun((ProcessTempFolder().path / "morvane").c_str(), getcwd(cwd, sizeof cwd) ? cwd : "/");
    CreateBlankImage();
}

// The image as the corpus writes it: 32 rows top-down, a hex digit for an opaque pixel's
// colour index and '.' for a transparent one.
inline std::vector<std::string> GridOf(HGLOBAL bitsBlock)
{
    std::vector<std::string> rows;
    LockedBlock bits(bitsBlock);
    for (int y = 0; y < 32; ++y) {
        std::string row;
        for (int x = 0; x < 32; ++x)
            row += GetMaskBit(x, y, bits.bytes) ? '.' : "0123456789abcdef"[GetColorIndex(x, y, bits.bytes)];
        rows.push_back(row);
    }
    return rows;
}

inline std::string PaletteText()
{
    std::string text;
    char entry[8];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(entry, sizeof entry, "%s%06X", i ? " " : "", (unsigned)ColorTable[i]);
        text += entry;
    }
    return text;
}

inline std::vector<BYTE> Bytes(HGLOBAL block, size_t size)
{
    LockedBlock b(block);
    return std::vector<BYTE>(b.bytes, b.bytes + size);
}

inline std::vector<BYTE> FileBytes(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CorpusRow {
    std::string file, outcome, message, grid, nibbles, mask, palette, kind;
};

inline std::vector<CorpusRow> CorpusRows()
{
    std::ifstream in(CorpusDir() + "/expected.tsv");
    std::vector<CorpusRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("file\t", 0) == 0) continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        f.resize(8);
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    return rows;
}

inline std::vector<std::string> SplitRows(const std::string& joined)
{
    std::vector<std::string> rows;
    std::stringstream s(joined);
    std::string row;
    while (std::getline(s, row, '/')) rows.push_back(row);
    return rows;
}

inline std::string Expand(const std::string& message, const std::string& path)
{
    std::string out = message;
    size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, path);
    return out;
}

using ::AnswerBoxes;

inline bool Grayed(UINT item) { return MenuItemGrayed(GetMenu(MainWindow), item); }

inline std::string Title()
{
    char text[256] = "";
    GetWindowText(MainWindow, text, sizeof text);
    return text;
}

}  // namespace model_test
