// Replacement files: a whole new file written beside the old one and put in its place in one
// step, so that the old file stays whole until the new one is. The new file keeps what the
// old one was to others: its owner and group where the process may give them, its
// permissions, its extended attributes, its other names (hard links) and the link through
// which it was named. Both files reach the disk before the save counts as done.
#include "win/kernel/kernel_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

struct ReplacementFile {
    std::string target;     // the file replaced: where the chain of links ends
    std::string temporary;  // the new file beside it
};

namespace {

constexpr int kMaxLinks = 40;         // as the host's own limit on links followed
constexpr size_t kMaxNameInTemp = 200;  // the temporary's name must fit the folder's limit too

std::string FolderOf(const std::string& host)
{
    size_t slash = host.find_last_of('/');
    return slash == 0 ? "/" : host.substr(0, slash);
}

// In a folder that everyone may write and only owners may delete from (/tmp), a link made
// by someone else may point anywhere: following it would let that user choose which file
// the save replaces. The host's own protected_symlinks rule: follow only links owned by
// this user or by the folder's owner.
bool LinkMayBeFollowed(const std::string& link, const struct stat& linkInfo)
{
    struct stat folder;
    if (stat(FolderOf(link).c_str(), &folder) != 0) return false;
    bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkInfo.st_uid == geteuid() || linkInfo.st_uid == folder.st_uid;
}

// The file that a save of host replaces: the end of its chain of links, which need not
// exist yet (a link that leads nowhere gets its file). Folders on the way are left to the
// host, which applies its own rules to the links among them.
WORD FollowLinks(const std::string& host, std::string* target)
{
    std::string path = host;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = path;
            return 0;
        }
        if (!LinkMayBeFollowed(path, info)) return KERNEL_FOREIGN_LINK;
        char next[4096];
        ssize_t n = readlink(path.c_str(), next, sizeof next - 1);
        if (n <= 0) return DOSERR_PATH_NOT_FOUND;
        next[n] = '\0';
        path = next[0] == '/' ? std::string(next) : FolderOf(path) + "/" + next;
    }
    return DOSERR_PATH_NOT_FOUND;
}

// ".NAME.XXXXXX", XXXXXX being what mkostemp puts there.
bool IsTemporaryOf(const char* entry, const std::string& name)
{
    size_t length = std::strlen(entry);
    if (length != name.size() + 8 || entry[0] != '.' || name.compare(0, name.size(), entry + 1, name.size()) != 0 ||
        entry[name.size() + 1] != '.')
        return false;
    for (const char* c = entry + name.size() + 2; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// The files whose folders were searched for their stale temporaries in this run.
std::set<std::string> searched;

// Temporaries of this file left by a save that never ended (the program killed on the
// way): removed, unless a save still writes one (it holds a lock on it) or it belongs to
// another user. Such a save was another run's, so the folder is read at the file's first
// save in this run only: a later save does not read a large folder again.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name)
{
    if (!searched.insert(folder + "/" + name).second) return;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        std::string path = folder + "/" + entry->d_name;
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_uid == geteuid() || geteuid() == 0);
        if (ours && flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

bool SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;  // a folder that cannot be synced has nothing to sync
    close(fd);
    return ok;
}

// The old file's owner and group, where the process may give them; the set-user and
// set-group bits only where they stay with the same owner and group.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat mine;
    if (fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // neither: the new file stays this user's, in this user's group
        }
        fstat(fd, &mine);
    }
    mode_t mode = old.st_mode & 07777;
    if (mine.st_uid != old.st_uid) mode &= ~S_ISUID;
    if (mine.st_gid != old.st_gid) mode &= ~S_ISGID;
    fchmod(fd, mode);
}

// Extended attributes (access lists among them) go with the contents where the file
// system keeps them; one that may not be set here is left behind.
void CopyAttributes(const std::string& from, int fd)
{
    ssize_t size = listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::string names(static_cast<size_t>(size), '\0');
    size = listxattr(from.c_str(), names.data(), names.size());
    if (size <= 0) return;
    names.resize(static_cast<size_t>(size));
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        std::string value(static_cast<size_t>(length), '\0');
        length = getxattr(from.c_str(), name, value.data(), value.size());
        if (length >= 0) fsetxattr(fd, name, value.data(), static_cast<size_t>(length), 0);
    }
}

// A file with other names keeps them: the complete new contents, safe in the temporary,
// are written into the file itself. The temporary stays when that write failed half-way,
// as the only whole copy of the new contents.
bool WriteInto(const std::string& target, int from, bool* keepTemporary)
{
    struct stat info;
    if (fstat(from, &info) != 0) return false;
    std::string contents(static_cast<size_t>(info.st_size), '\0');
    if (pread(from, contents.data(), contents.size(), 0) != static_cast<ssize_t>(contents.size())) return false;
    int fd = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    *keepTemporary = true;
    bool ok = HostTransfer(fd, reinterpret_cast<uint8_t*>(contents.data()), contents.size(), true) ==
                  static_cast<long long>(contents.size()) &&
              ftruncate(fd, static_cast<off_t>(contents.size())) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) *keepTemporary = false;
    return ok;
}

WORD OpenReplacementFile(const std::string& host, int* fd, std::unique_ptr<ReplacementFile>* plan)
{
    std::string target;
    if (WORD refused = FollowLinks(host, &target)) return refused;
    int kind = HostFileKind(target);
    if (kind == HOST_FOLDER) return DOSERR_ACCESS_DENIED;
    if (kind == HOST_DEVICE) return DOSERR_GENERAL_FAILURE;
    // A file that may not be written is not replaced either, as DOS refuses to create over
    // a read-only file: the new file would take its place through the folder alone.
    if (kind == HOST_FILE && access(target.c_str(), W_OK) != 0) return DOSERR_ACCESS_DENIED;
    std::string folder = FolderOf(target);
    std::string name = target.substr(target.find_last_of('/') + 1, kMaxNameInTemp);
    RemoveStaleTemporaries(folder, name);
    std::string pattern = folder + "/." + name + ".XXXXXX";
    *fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (*fd < 0) return errno == ENOENT ? DOSERR_PATH_NOT_FOUND : DOSERR_ACCESS_DENIED;
    flock(*fd, LOCK_EX);  // tells a later save that this temporary is not stale
    *plan = std::make_unique<ReplacementFile>(ReplacementFile{target, pattern});
    return 0;
}

bool CommitReplacementFile(int fd, const ReplacementFile& plan)
{
    struct stat old;
    bool replacing = stat(plan.target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    bool keepTemporary = false;
    bool ok;
    if (replacing && old.st_nlink > 1) {
        ok = fsync(fd) == 0 && WriteInto(plan.target, fd, &keepTemporary);
        ok = close(fd) == 0 && ok;
        if (!keepTemporary) unlink(plan.temporary.c_str());
        return ok;
    }
    if (replacing) {
        KeepOwnerAndMode(fd, old);
        CopyAttributes(plan.target, fd);
    } else {
        fchmod(fd, DefaultFileMode());
    }
    ok = fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(plan.temporary.c_str(), plan.target.c_str()) == 0;
    if (!ok) {
        unlink(plan.temporary.c_str());
        return false;
    }
    return SyncFolder(FolderOf(plan.target));
}

void AbandonReplacementFile(int fd, const ReplacementFile& plan)
{
    close(fd);
    unlink(plan.temporary.c_str());
}

}  // namespace

void ForgetTemporarySearches() { searched.clear(); }

mode_t DefaultFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

HFILE KernelCreateReplacement(LPCSTR dosPath, WORD* error)
{
    WORD ignored;
    if (!error) error = &ignored;
    ResolvedPath resolved;
    if (!ResolveDosPath(dosPath, &resolved)) {
        *error = DOSERR_PATH_NOT_FOUND;
        return HFILE_ERROR;
    }
    int fd = -1;
    std::unique_ptr<ReplacementFile> plan;
    if ((*error = OpenReplacementFile(resolved.host, &fd, &plan)) != 0) return HFILE_ERROR;
    OpenedFile opened;
    opened.fd = fd;
    opened.canRead = opened.canWrite = true;
    opened.replacement = plan.get();
    HFILE file = RegisterOpenedFile(opened);
    if (file == HFILE_ERROR) {
        AbandonReplacementFile(fd, *plan);
        *error = DOSERR_TOO_MANY_OPEN_FILES;
        return HFILE_ERROR;
    }
    plan.release();
    return file;
}

BOOL KernelCommitReplacement(HFILE file)
{
    OpenedFile* opened = FindOpenedFile(file);
    if (!opened || !opened->replacement) return FALSE;
    std::unique_ptr<ReplacementFile> plan(opened->replacement);
    int fd = opened->fd;
    ForgetOpenedFile(file);
    return CommitReplacementFile(fd, *plan);
}

BOOL KernelAbandonReplacement(HFILE file)
{
    OpenedFile* opened = FindOpenedFile(file);
    if (!opened || !opened->replacement) return FALSE;
    std::unique_ptr<ReplacementFile> plan(opened->replacement);
    AbandonReplacementFile(opened->fd, *plan);
    ForgetOpenedFile(file);
    return TRUE;
}

bool WriteHostFileReplacing(const std::string& host, std::string_view contents)
{
    int fd = -1;
    std::unique_ptr<ReplacementFile> plan;
    if (OpenReplacementFile(host, &fd, &plan) != 0) return false;
    uint8_t* data = reinterpret_cast<uint8_t*>(const_cast<char*>(contents.data()));
    if (HostTransfer(fd, data, contents.size(), true) != static_cast<long long>(contents.size())) {
        AbandonReplacementFile(fd, *plan);
        return false;
    }
    return CommitReplacementFile(fd, *plan);
}
