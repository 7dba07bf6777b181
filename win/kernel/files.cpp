// Files: OpenFile and the _l* calls over host file descriptors, and the replacement files
// through which a whole new file takes the place of an old one in one step. HFILE values
// are small numbers from 5 up (0 to 4 are DOS's standard handles), the lowest free first.
#include "win/kernel/kernel_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr HFILE kFirstHandle = 5;
constexpr int kMaxOpenFiles = 255;

std::map<HFILE, OpenedFile> files;

OpenedFile* Find(HFILE file) { return FindOpenedFile(file); }
HFILE Register(const OpenedFile& opened) { return RegisterOpenedFile(opened); }

WORD DosError(int error)
{
    switch (error) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY_OPEN_FILES;
    case EEXIST: return DOSERR_FILE_EXISTS;
    default: return DOSERR_ACCESS_DENIED;
    }
}


bool ParentExists(const std::string& host)
{
    struct stat info;
    std::string parent = host.substr(0, host.find_last_of('/') + 1);
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct Access {
    int flags;
    bool canRead, canWrite;
};

Access AccessOf(UINT style)
{
    bool create = style & OF_CREATE;
    switch (style & 3) {
    case OF_WRITE: return {O_WRONLY, false, true};
    case OF_READWRITE: return {O_RDWR, true, true};
    default: return create ? Access{O_RDWR, true, true} : Access{O_RDONLY, true, false};
    }
}

// Opens the host file as style asks; the error code or 0.
WORD OpenHost(const std::string& host, UINT style, HFILE* handle)
{
    // Folders, devices and pipes are no files; a pipe would also hold the open until a
    // writer came.
    if (HostFileKind(host) > HOST_FILE) return DOSERR_ACCESS_DENIED;
    if (files.size() >= kMaxOpenFiles) return DOSERR_TOO_MANY_OPEN_FILES;
    Access access = AccessOf(style);
    int flags = access.flags | O_CLOEXEC | ((style & OF_CREATE) ? O_CREAT | O_TRUNC : 0);
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) return errno == ENOENT && !ParentExists(host) ? DOSERR_PATH_NOT_FOUND : DosError(errno);
    OpenedFile opened;
    opened.fd = fd;
    opened.canRead = access.canRead;
    opened.canWrite = access.canWrite;
    *handle = Register(opened);
    return 0;
}

// Why a DOS path could not be resolved: its drive, or anything else in it.
WORD ResolveError(const std::string& dosPath)
{
    bool unmappedDrive = dosPath.size() >= 2 && dosPath[1] == ':' &&
                         KernelDrives().find(static_cast<char>(Cp1252Upper(dosPath[0]))) == std::string::npos;
    return unmappedDrive ? DOSERR_INVALID_DRIVE : DOSERR_PATH_NOT_FOUND;
}

// A bare name that the current directory does not hold is looked for, as Windows looks in
// its own directory, in the program's folder.
void SearchProgramFolder(const std::string& given, ResolvedPath* resolved)
{
    if (given.find_first_of("\\/:") != std::string::npos || HostFileKind(resolved->host) != HOST_NOTHING) return;
    ResolvedPath beside;
    std::string candidate = ProgramDosFolder() + given;
    if (ResolveDosPath(candidate.c_str(), &beside) && HostFileKind(beside.host) != HOST_NOTHING) *resolved = beside;
}

HFILE Fail(OFSTRUCT* info, WORD error)
{
    info->nErrCode = error;
    return HFILE_ERROR;
}

void SetPathName(OFSTRUCT* info, const ResolvedPath& path)
{
    std::string dos;
    DosForm(path.drive, path.names, &dos);  // ResolveDosPath already checked that it fits
    std::memcpy(info->szPathName, dos.c_str(), dos.size() + 1);
}

HFILE ExistOrDelete(const ResolvedPath& path, OFSTRUCT* info, UINT style)
{
    int kind = HostFileKind(path.host);
    if (kind == HOST_NOTHING) return Fail(info, DOSERR_FILE_NOT_FOUND);
    // A folder is refused as DOS refuses one; a device or a pipe is there but is no file.
    if (kind == HOST_FOLDER) return Fail(info, DOSERR_ACCESS_DENIED);
    if (kind == HOST_DEVICE) return Fail(info, DOSERR_GENERAL_FAILURE);
    if ((style & OF_DELETE) && unlink(path.host.c_str()) != 0) return Fail(info, DosError(errno));
    return 1;
}

}  // namespace

OpenedFile* FindOpenedFile(HFILE file)
{
    auto found = files.find(file);
    return found == files.end() ? nullptr : &found->second;
}

HFILE RegisterOpenedFile(const OpenedFile& opened)
{
    if (files.size() >= kMaxOpenFiles) return HFILE_ERROR;
    HFILE handle = kFirstHandle;
    while (files.count(handle)) ++handle;
    files[handle] = opened;
    return handle;
}

void ForgetOpenedFile(HFILE file) { files.erase(file); }

int HostFileKind(const std::string& host)
{
    struct stat info;
    if (stat(host.c_str(), &info) != 0) return HOST_NOTHING;
    if (S_ISREG(info.st_mode)) return HOST_FILE;
    return S_ISDIR(info.st_mode) ? HOST_FOLDER : HOST_DEVICE;
}

// Loops over short transfers and interruptions; the bytes moved, or -1 on a host error.
long long HostTransfer(int fd, uint8_t* data, size_t count, bool writing)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = writing ? write(fd, data + done, count - done) : read(fd, data + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? static_cast<long long>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long long>(done);
}

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style)
{
    return UnlessOutOfMemory<HFILE>(HFILE_ERROR, [&]() -> HFILE {
        if (!info) return HFILE_ERROR;
        if (style & OF_REOPEN) path = info->szPathName;
        std::string given = path ? path : "";
        info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT) > 255 ? 255 : sizeof(OFSTRUCT));
        info->fFixedDisk = 1;
        info->nErrCode = 0;
        info->szPathName[0] = '\0';
        ResolvedPath resolved;
        if (!ResolveDosPath(given.c_str(), &resolved)) return Fail(info, ResolveError(given));
        if (!(style & (OF_CREATE | OF_PARSE | OF_DELETE))) SearchProgramFolder(given, &resolved);
        SetPathName(info, resolved);
        if (style & OF_PARSE) return 0;
        if (style & (OF_EXIST | OF_DELETE)) return ExistOrDelete(resolved, info, style);
        HFILE handle = HFILE_ERROR;
        WORD error = OpenHost(resolved.host, style, &handle);
        return error ? Fail(info, error) : handle;
    });
}

HFILE _lopen(LPCSTR path, int mode)
{
    OFSTRUCT info;
    return OpenFile(path, &info, static_cast<UINT>(mode) & 3);
}

HFILE _lcreat(LPCSTR path, int attribute)
{
    OFSTRUCT info;
    HFILE file = OpenFile(path, &info, OF_CREATE | OF_READWRITE);
    if (file != HFILE_ERROR && (attribute & 1)) fchmod(Find(file)->fd, DefaultFileMode() & 0444);
    return file;
}

UINT _lread(HFILE file, void FAR* buffer, UINT count)
{
    OpenedFile* opened = Find(file);
    if (!opened || !opened->canRead || (!buffer && count)) return static_cast<UINT>(HFILE_ERROR);
    if (KernelFailureStrikes(KernelFailKind::Read, nullptr, (long)count)) return static_cast<UINT>(HFILE_ERROR);
    long long done = HostTransfer(opened->fd, static_cast<uint8_t*>(buffer), count, false);
    return done < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(done);
}

UINT _lwrite(HFILE file, const void FAR* buffer, UINT count)
{
    OpenedFile* opened = Find(file);
    if (!opened || !opened->canWrite || (!buffer && count)) return static_cast<UINT>(HFILE_ERROR);
    if (KernelFailureStrikes(KernelFailKind::Write, nullptr, (long)count)) return static_cast<UINT>(HFILE_ERROR);
    if (count == 0) {
        off_t at = lseek(opened->fd, 0, SEEK_CUR);
        return (at >= 0 && ftruncate(opened->fd, at) == 0) ? 0 : static_cast<UINT>(HFILE_ERROR);
    }
    uint8_t* data = const_cast<uint8_t*>(static_cast<const uint8_t*>(buffer));
    long long done = HostTransfer(opened->fd, data, count, true);
    return done < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(done);
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    OpenedFile* opened = Find(file);
    if (!opened || origin < 0 || origin > 2) return HFILE_ERROR;
    off_t base = 0;
    struct stat info;
    if (origin == 1) base = lseek(opened->fd, 0, SEEK_CUR);
    if (origin == 2) base = fstat(opened->fd, &info) == 0 ? info.st_size : -1;
    if (base < 0) return HFILE_ERROR;
    long long target = static_cast<long long>(base) + offset;
    if (target < 0 || target > INT32_MAX) return HFILE_ERROR;
    return lseek(opened->fd, static_cast<off_t>(target), SEEK_SET) < 0 ? HFILE_ERROR : static_cast<LONG>(target);
}

HFILE _lclose(HFILE file)
{
    OpenedFile* opened = Find(file);
    if (!opened) return HFILE_ERROR;
    if (opened->replacement) return KernelAbandonReplacement(file) ? 0 : HFILE_ERROR;
    int result = close(opened->fd);
    files.erase(file);
    return result == 0 ? 0 : HFILE_ERROR;
}

int KernelOpenFiles() { return static_cast<int>(files.size()); }

// ---- host helpers for the profile files ------------------------------------------------

bool ReadHostFile(const std::string& host, size_t maxBytes, std::string* contents, bool* missing)
{
    struct stat info;
    bool found = stat(host.c_str(), &info) == 0;
    if (missing) *missing = !found && errno == ENOENT;
    if (!found || !S_ISREG(info.st_mode)) return false;
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string data;
    char chunk[65536];
    long long n;
    while ((n = HostTransfer(fd, reinterpret_cast<uint8_t*>(chunk), sizeof chunk, false)) > 0) {
        data.append(chunk, static_cast<size_t>(n));
        if (data.size() > maxBytes) break;
    }
    close(fd);
    if (n < 0 || data.size() > maxBytes) return false;
    *contents = std::move(data);
    return true;
}
