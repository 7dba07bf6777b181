// What the KERNEL adds to opening and saving an icon: resolving the DOS path, opening,
// reading or writing 766 bytes and closing, or writing through a replacement file; and a
// profile lookup as start-up makes four of them.
#include "win/kernel/kernel.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr UINT kIconBytes = 766;

struct Folder {
    Folder()
    {
        char pattern[] = "/tmp/kernel-bench-XXXXXX";
        root = mkdtemp(pattern);
        std::ofstream(root / "Face.ico", std::ios::binary) << std::string(kIconBytes, 'x');
        std::ofstream(root / "morvanik.ini") << "[Other]\nA=1\n\n[Morvane]\nXORG=20\nYORG=10\nXSIZE=400\nYSIZE=350\n";
        KernelStartup(nullptr, nullptr);
        KernelMapDrive('C', root.string());
    }
    ~Folder() { fs::remove_all(root); }
    fs::path root;
};

void BM_OpenReadClose(benchmark::State& state)
{
    Folder folder;
    char buffer[kIconBytes];
    for (auto _ : state) {
        OFSTRUCT of;
        HFILE file = OpenFile("C:\\FACE.ICO", &of, OF_READ);
        benchmark::DoNotOptimize(_lread(file, buffer, sizeof buffer));
        _lclose(file);
    }
}
BENCHMARK(BM_OpenReadClose);

void BM_WriteThroughReplacement(benchmark::State& state)
{
    Folder folder;
    char buffer[kIconBytes] = {};
    for (auto _ : state) {
        HFILE file = KernelCreateReplacement("C:\\Face.ico");
        _lwrite(file, buffer, sizeof buffer);
        benchmark::DoNotOptimize(KernelCommitReplacement(file));
    }
}
BENCHMARK(BM_WriteThroughReplacement);

void BM_ProfileInt(benchmark::State& state)
{
    Folder folder;
    for (auto _ : state) benchmark::DoNotOptimize(GetPrivateProfileInt("Morvane", "YSIZE", 0, "C:\\morvanik.ini"));
}
BENCHMARK(BM_ProfileInt);

}  // namespace
