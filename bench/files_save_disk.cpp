// Saving an icon on a disk, where the flushes that make a save durable cost what the device
// makes them cost: from a fraction of a millisecond to many, with the machine's other work.
// So the save is held to the least a durable replacement of the same bytes does, measured in
// the same folder, the two alternating: the bytes to a new file, that file flushed, renamed
// over the old one, the folder flushed. The folder is the benchmark program's own, which
// must be on a disk. A program of its own, as its counters are not bench_files_ico's.
//   build/bench/bench/bench_files_save_disk
#include "files/files.h"
#include "image/image.h"
#include "win/host/headless/headless.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/magic.h>
#include <string>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string ProgramFolder()
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, (size_t)n);
    return path.substr(0, path.find_last_of('/'));
}

bool OnDisk(const std::string& folder)
{
    struct statfs info;
    return statfs(folder.c_str(), &info) == 0 && info.f_type != TMPFS_MAGIC && info.f_type != RAMFS_MAGIC;
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The least a save that survives a crash does; false when a step failed.
bool BareDurableWrite(const std::string& folder, const std::string& bytes)
{
    std::string temporary = folder + "/.morvane-bench-bare.tmp", target = folder + "/morvane-bench-bare.ico";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == (ssize_t)bytes.size() && fsync(fd) == 0;
    ok = close(fd) == 0 && ok && rename(temporary.c_str(), target.c_str()) == 0;
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dir >= 0 && fsync(dir) == 0 && ok;
    if (dir >= 0) close(dir);
    return ok;
}

}  // namespace

static void BM_WriteIconFileOnDisk(benchmark::State& state)
{
    SetHost(HeadlessStart());
    KernelStartup("/tmp/morvane-bench/morvane", "/tmp");
    CreateBlankImage();
    std::string folder = ProgramFolder(), host = folder + "/morvane-bench-save.ico", dos;
    if (folder.empty() || !OnDisk(folder) || !HostPathToDos(host, &dos)) {
        state.SkipWithError("the benchmark's own folder is not on a disk");
        return;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        state.SkipWithError("the benchmark's own folder may not be written by this user");
        return;
    }
    if (WriteIconFile(dos.c_str()) != 0) {
        state.SkipWithError("the icon could not be written");
        return;
    }
    std::ifstream saved(host, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    double ours = 0, bare = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (WriteIconFile(dos.c_str()) != 0) state.SkipWithError("the icon could not be written");
        double save = Seconds(start);
        state.SetIterationTime(save);
        ours += save;
        start = Clock::now();
        if (!BareDurableWrite(folder, bytes)) state.SkipWithError("the bare durable write failed");
        bare += Seconds(start);
    }
    state.counters["bare_ms"] = benchmark::Counter(bare * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["bare_ratio"] = bare > 0 ? ours / bare : 0;
    std::remove(host.c_str());
    std::remove((folder + "/morvane-bench-bare.ico").c_str());
}
BENCHMARK(BM_WriteIconFileOnDisk)->UseManualTime();
