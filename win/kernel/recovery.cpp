// The recovery file: the bytes a program asks to have kept should it be ended before it
// can ask its user (a signal, the display gone away). They are copied here beforehand and
// written with plain system calls only, from static storage, since the writing may run in a
// signal handler or in the X library's last moment, where nothing may allocate or lock.
//
// A run's file is $XDG_STATE_HOME/MODULE/recovery-PID-TIME.ico (the state folder defaults
// to ~/.local/state). The run that wrote it keeps it open and locked for as long as it
// lives, so that another instance never takes the file of a running one; a later start
// takes the files whose writers have ended.
#include "win/kernel/kernel_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

namespace {

constexpr size_t kPathBytes = 4096;

struct Store {
    bool made = false, usable = false;  // the paths below were worked out, and they fit
    char folder[kPathBytes];
    char path[kPathBytes];       // this run's file
    char temporary[kPathBytes];  // written first, then renamed onto path
    BYTE slots[2][KERNEL_MAX_RECOVERY_BYTES];
    size_t sizes[2] = {0, 0};
    volatile sig_atomic_t current = -1;  // the slot to write; -1: nothing to keep
    volatile sig_atomic_t lockFd = -1;   // this run's written file, held open and locked
};

Store store;

// Another run's file, held while the program decides about it.
struct Taken {
    std::string path;
    int fd = -1;
};

Taken taken;
std::set<std::string> offered;  // files already handed out in this run

bool Copy(char* out, const std::string& text)
{
    if (text.size() >= kPathBytes) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// The folder and this run's names, worked out once; false when there is no state folder
// (no absolute $XDG_STATE_HOME or $HOME) or no module name.
bool MakeStore()
{
    if (store.made) return store.usable;
    store.made = true;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (state && state[0] == '/')
        base = state;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/state";
    std::string module = ProgramModuleName();
    if (base.empty() || module.empty()) return false;
    std::string folder = base + "/" + module;
    char name[64];
    std::snprintf(name, sizeof name, "recovery-%ld-%lld", (long)getpid(), (long long)std::time(nullptr));
    store.usable = Copy(store.folder, folder) && Copy(store.path, folder + "/" + name + ".ico") &&
                   Copy(store.temporary, folder + "/." + name + ".tmp");
    return store.usable;
}

// mkdir -p of the state folder, on a copy on the stack: safe in a signal handler.
bool MakeFolder(const char* folder)
{
    char part[kPathBytes];
    size_t length = std::strlen(folder);
    for (size_t at = 1; at <= length; ++at) {
        if (at != length && folder[at] != '/') continue;
        std::memcpy(part, folder, at);
        part[at] = '\0';
        if (mkdir(part, 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool WriteAll(int fd, const BYTE* data, size_t count)
{
    while (count > 0) {
        ssize_t n = write(fd, data, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool IsRecoveryName(const char* name)
{
    size_t length = std::strlen(name);
    return std::strncmp(name, "recovery-", 9) == 0 && length > 13 && std::strcmp(name + length - 4, ".ico") == 0;
}

void Release()
{
    if (taken.fd >= 0) close(taken.fd);
    taken = Taken{};
}

}  // namespace

BOOL KernelKeepRecovery(const void* bytes, UINT count)
{
    if (!bytes || count == 0 || count > KERNEL_MAX_RECOVERY_BYTES || !MakeStore()) return FALSE;
    int next = store.current == 0 ? 1 : 0;  // the slot a signal handler is not reading
    std::memcpy(store.slots[next], bytes, count);
    store.sizes[next] = count;
    store.current = next;
    return TRUE;
}

void KernelDropRecovery()
{
    store.current = -1;
    if (store.lockFd >= 0) {
        unlink(store.path);
        close(store.lockFd);
        store.lockFd = -1;
    }
}

namespace {

void WriteRecoveryNow()
{
    int slot = store.current;
    if (slot < 0 || !store.usable || !MakeFolder(store.folder)) return;
    int fd = open(store.temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only this run writes its file, so the lock is always free; never wait for it, since a
    // wait here could never end.
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    if (fd >= 0) {
        bool ok = WriteAll(fd, store.slots[slot], store.sizes[slot]) && fsync(fd) == 0 &&
                  rename(store.temporary, store.path) == 0;
        if (ok) {
            int folder = open(store.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                fsync(folder);
                close(folder);
            }
            int old = store.lockFd;
            store.lockFd = fd;
            if (old >= 0) close(old);
        } else {
            unlink(store.temporary);
            close(fd);
        }
    }
}

}  // namespace

// The ending signals are held back while the file is written: the display lost and a
// SIGTERM often come together (a session's end), and a second write begun inside the first
// would truncate the file the first is writing.
void KernelWriteRecovery()
{
    int saved = errno;
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &before);
    WriteRecoveryNow();
    sigprocmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
}

BOOL KernelTakeRecovery(KernelRecovery* out)
{
    Release();
    if (!out || !MakeStore()) return FALSE;
    DIR* dir = opendir(store.folder);
    if (!dir) return FALSE;
    struct Candidate {
        std::string path;
        long long written;
    };
    std::vector<Candidate> candidates;
    while (dirent* entry = readdir(dir)) {
        std::string path = std::string(store.folder) + "/" + entry->d_name;
        struct stat info;
        if (!IsRecoveryName(entry->d_name) || path == store.path || offered.count(path) ||
            lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        candidates.push_back({path, (long long)info.st_mtime});
    }
    closedir(dir);
    std::sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.written != b.written ? a.written < b.written : a.path < b.path; });
    for (const Candidate& c : candidates) {
        int fd = open(c.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        // Locked by its writer, still running; or taken and removed by another start meanwhile.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 || stat(c.path.c_str(), &named) != 0 ||
            held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            close(fd);
            continue;
        }
        std::string bytes(KERNEL_MAX_RECOVERY_BYTES + 1, '\0');
        long long n = HostTransfer(fd, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), false);
        offered.insert(c.path);
        if (n < 0 || n > (long long)KERNEL_MAX_RECOVERY_BYTES) {
            close(fd);
            continue;
        }
        bytes.resize(static_cast<size_t>(n));
        out->bytes = std::move(bytes);
        out->written = (long long)held.st_mtime;
        taken.path = c.path;
        taken.fd = fd;
        return TRUE;
    }
    return FALSE;
}

BOOL KernelEndRecovery(UINT how)
{
    if (taken.fd < 0) return FALSE;
    bool ok = true;
    if (how == KERNEL_RECOVERY_REMOVE) ok = unlink(taken.path.c_str()) == 0;
    if (how == KERNEL_RECOVERY_ADOPT && MakeStore() && rename(taken.path.c_str(), store.path) == 0) {
        if (store.lockFd >= 0) close(store.lockFd);
        store.lockFd = taken.fd;  // the file is this run's now, as if it had written it
        taken.fd = -1;
    } else if (how == KERNEL_RECOVERY_ADOPT) {
        ok = false;
    }
    Release();
    return ok;
}
