// Opening and saving an icon: ReadIconFile and WriteIconFile through the KERNEL's files.
#include "files/files.h"
#include "image/image.h"
#include "records/state.h"
#include "win/host/headless/headless.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <linux/magic.h>
#include <string>
#include <sys/statfs.h>

namespace {

std::string Dos(const std::string& host)
{
    std::string dos;
    HostPathToDos(host, &dos);
    return dos;
}

void Start()
{
    static bool started = false;
    if (started) return;
    started = true;
    SetHost(HeadlessStart());
    KernelStartup("/tmp/morvane-bench/morvane", "/tmp");
    CreateBlankImage();
}

std::string CorpusFile(const char* name)
{
    char real[PATH_MAX];
    std::string path = std::string(MORVANE_CORPUS_DIR) + "/files/" + name;
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

}  // namespace

static void BM_ReadIconFile(benchmark::State& state)
{
    Start();
    std::string path = Dos(CorpusFile("checker.ico"));
    for (auto _ : state) {
        EmptyImageSlot(&SavedImage);
        if (ReadIconFile(path.c_str()) != 0) state.SkipWithError("the corpus icon was refused");
    }
}
BENCHMARK(BM_ReadIconFile);

// A save's own work: in a folder in memory, where the flushes that make it durable have
// nothing to do. The same save on a disk is bench_files_save_disk's.
static void BM_WriteIconFile(benchmark::State& state)
{
    Start();
    struct statfs info;
    if (statfs("/dev/shm", &info) != 0 || info.f_type != TMPFS_MAGIC) {
        state.SkipWithError("no folder in memory at /dev/shm");
        return;
    }
    std::string host = "/dev/shm/morvane-bench-write.ico", path = Dos(host);
    for (auto _ : state)
        if (WriteIconFile(path.c_str()) != 0) state.SkipWithError("the icon could not be written");
    std::remove(host.c_str());
}
BENCHMARK(BM_WriteIconFile);
