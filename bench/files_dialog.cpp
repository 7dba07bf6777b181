// The file dialog and the File commands on the editor's own windows, on the headless host:
// the dialog opened on a folder of 10 000 or 100 000 icons until its lists are painted (and closed by
// Escape), and Open and Save of an icon from the command to the repaint.
#include "files/files.h"
#include "harness/editor_start.h"
#include "win/session/session.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// What the idle hook does when the program waits with the dialog on top.
std::string answerText;  // typed into the name field before Enter; empty: Escape
int answered = 0;

void AnswerDialog()
{
    HWND top = GetActiveWindow();
    if (!top || top == MainWindow) return;
    ++answered;
    if (answerText.empty()) {
        HeadlessPressKey(VK_ESCAPE);
        return;
    }
    HeadlessTypeText(answerText);
    HeadlessPressKey(VK_RETURN);
}

std::string CorpusFile(const char* name)
{
    char real[PATH_MAX];
    std::string path = std::string(MORVANE_CORPUS_DIR) + "/files/" + name;
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

// A folder of its own to list: the icon that Open and Save take, and that many empty icons.
fs::path MakeFolder(int icons)
{
    std::string pattern = (fs::temp_directory_path() / "morvane-bench-dialog-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    fs::path folder = pattern;
    fs::copy_file(CorpusFile("checker.ico"), folder / "checker.ico");
    char name[32];
    for (int i = 0; i < icons; ++i) {
        std::snprintf(name, sizeof name, "icon%05d.ico", i);
        std::ofstream(folder / name);
    }
    return folder;
}

// A fresh folder, removed at the end of the run; MakeCurrent makes it the listed one.
struct CurrentFolder {
    fs::path folder;
    explicit CurrentFolder(int icons) : folder(MakeFolder(icons)) {}
    ~CurrentFolder() { fs::remove_all(folder); }
    void MakeCurrent() const
    {
        std::string dos;
        if (HostPathToDos(folder.string(), &dos) && KernelSetCurrentDrive(dos[0]))
            KernelSetCurrentDirectory(dos.c_str());
        CurrentDir[0] = '\0';
    }
};

// The editor's start-up steps, once for the run, on the headless host.
bool StartEditor()
{
    static int started = 0;
    if (started) return started > 0;
    static ProgramFolder program;
    static HostDriver driver;
    StartHeadlessHost(&driver, 1024, 768);
    ResetEditorRun(program.Program().c_str(), program.folder.c_str());
    AddEditorResources();
    HeadlessSetIdleHook(AnswerDialog);
    started = BeginEditor() ? 1 : -1;
    if (started < 0) return false;
    ShowEditor();
    return true;
}

void BM_DialogOnFiles(benchmark::State& state)
{
    static std::map<int, std::unique_ptr<CurrentFolder>> places;
    auto& place = places[static_cast<int>(state.range(0))];
    if (!place) place = std::make_unique<CurrentFolder>(static_cast<int>(state.range(0)));
    if (place->folder.empty() || !StartEditor()) {
        state.SkipWithError("the editor did not start");
        return;
    }
    place->MakeCurrent();
    answerText.clear();
    answered = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ChooseFile(MainWindow, CHOOSE_TO_OPEN));
    if (answered != (int)state.iterations()) state.SkipWithError("the dialog was not shown each time");
}
BENCHMARK(BM_DialogOnFiles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenCommand(benchmark::State& state)
{
    static CurrentFolder place(0);
    if (place.folder.empty() || !StartEditor()) {
        state.SkipWithError("the editor did not start");
        return;
    }
    place.MakeCurrent();
    answerText = "checker.ico";
    for (auto _ : state) {
        FileOpen(MainWindow);
        HeadlessRunUntilIdle();
    }
    if (!(SavedImage.flags & SLOT_HAS_BUFFERS)) state.SkipWithError("the icon was not opened");
}
BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMicrosecond);

void BM_SaveCommand(benchmark::State& state)
{
    static CurrentFolder place(0);
    if (place.folder.empty() || !StartEditor()) {
        state.SkipWithError("the editor did not start");
        return;
    }
    place.MakeCurrent();
    std::string dos;
    HostPathToDos((place.folder / "checker.ico").string(), &dos);
    ReadIconFile(dos.c_str());
    HeadlessRunUntilIdle();
    for (auto _ : state) {
        FlipHorizontal();  // a change, so that the save has something to write and repaint
        if (FileSave(MainWindow) != 1) state.SkipWithError("the icon was not saved");
        HeadlessRunUntilIdle();
    }
}
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
