// The DOS drive view: drive letters mapped onto host folders, the current drive and each
// drive's current directory, and the translation of paths in both directions. A DOS name is
// the host's name, byte for byte; it is found on the host by its exact case first, then by
// a unique case-insensitive match; a name that does not exist yet keeps the case it was
// given.
#include "win/kernel/kernel_internal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kDrives = 26;
constexpr size_t kHostNameMax = 255;  // bytes in one host name

struct DriveView {
    std::string folders[kDrives];                   // host folders; empty: not mapped
    std::vector<std::string> directories[kDrives];  // each drive's current directory
    int current = 'Z' - 'A';
};

DriveView DefaultView()
{
    DriveView fresh;
    fresh.folders['Z' - 'A'].assign(1, '/');
    return fresh;
}

DriveView view = DefaultView();

int DriveIndex(char letter)
{
    uint8_t up = Cp1252Upper(static_cast<uint8_t>(letter));
    return (up >= 'A' && up <= 'Z') ? up - 'A' : -1;
}

bool Mapped(int drive) { return drive >= 0 && drive < kDrives && !view.folders[drive].empty(); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Applies the names of a relative or absolute DOS path to names; false for ".." past the
// root or a name DOS cannot hold.
bool ApplyNames(std::string_view rest, std::vector<std::string>* names)
{
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        std::string_view name = rest.substr(start, end - start);
        if (name == "..") {
            if (names->empty()) return false;
            names->pop_back();
        } else if (!name.empty() && name != ".") {
            name = name.substr(0, name.find_last_not_of(". ") + 1);  // "FACE." names FACE
            if (!ValidDosName(name)) return false;
            names->emplace_back(name);
        }
        start = end + 1;
    }
    return true;
}

std::string JoinHost(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool Exists(const std::string& host)
{
    struct stat info;
    return lstat(host.c_str(), &info) == 0;
}

// The single entry of folder whose name equals wanted without regard to case, if any.
bool UniqueCaseMatch(const std::string& folder, const std::string& wanted, std::string* found)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return false;
    int matches = 0;
    while (dirent* entry = readdir(dir.get())) {
        if (!TextEqualNoCase(entry->d_name, wanted)) continue;
        if (++matches > 1) return false;
        *found = entry->d_name;
    }
    return matches == 1;
}

// Finds each name on the host, adopting the host's case; names past the first missing one
// stay as given.
bool FindOnHost(ResolvedPath* path)
{
    std::string host = view.folders[path->drive];
    bool present = true;
    for (std::string& name : path->names) {
        if (name.size() > kHostNameMax) return false;
        if (present && !Exists(JoinHost(host, name))) {
            std::string match;
            present = UniqueCaseMatch(host, name, &match);
            if (present) name = match;
        }
        host = JoinHost(host, name);
        if (host.size() > MAX_PATH_CHARS - 1) return false;
    }
    path->host = host;
    return true;
}

// The host path made absolute and free of "." and "..", as names.
bool HostNames(const std::string& host, std::vector<std::string>* names)
{
    std::string absolute = host;
    if (absolute.empty()) return false;
    if (absolute[0] != '/') {
        char cwd[MAX_PATH_CHARS];
        if (!getcwd(cwd, sizeof cwd)) return false;
        absolute = std::string(cwd) + "/" + absolute;
    }
    size_t start = 0;
    while (start < absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) end = absolute.size();
        std::string name = absolute.substr(start, end - start);
        if (name == "..") {
            if (!names->empty()) names->pop_back();
        } else if (!name.empty() && name != ".") {
            names->push_back(name);
        }
        start = end + 1;
    }
    return true;
}

// How many leading names of hostNames the drive's folder covers, or -1 if it does not.
int FolderCovers(int drive, const std::vector<std::string>& hostNames)
{
    std::vector<std::string> folder;
    HostNames(view.folders[drive], &folder);
    if (folder.size() > hostNames.size()) return -1;
    for (size_t i = 0; i < folder.size(); ++i)
        if (folder[i] != hostNames[i]) return -1;
    return static_cast<int>(folder.size());
}

bool IsHostDirectory(const std::string& host)
{
    struct stat info;
    return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// ---- internal ------------------------------------------------------------------------

bool ValidDosName(std::string_view name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
    for (char c : name) {
        uint8_t u = static_cast<uint8_t>(c);
        if (u < 0x20 || std::strchr("<>\"|*?:\\/", c)) return false;
    }
    return true;
}

bool DosForm(int drive, const std::vector<std::string>& names, std::string* out)
{
    std::string dos = std::string(1, static_cast<char>('A' + drive)) + ":";
    if (names.empty()) dos += "\\";
    for (const std::string& name : names) dos += "\\" + name;
    if (dos.size() > MAX_PATH_CHARS - 1) return false;
    *out = dos;
    return true;
}

bool ResolveDosPath(LPCSTR dosPath, ResolvedPath* out)
{
    if (!dosPath || !*dosPath || std::strlen(dosPath) > MAX_PATH_CHARS - 1) return false;
    std::string_view rest = dosPath;
    ResolvedPath path;
    path.drive = view.current;
    if (rest.size() >= 2 && rest[1] == ':') {
        path.drive = DriveIndex(rest[0]);
        rest.remove_prefix(2);
    }
    if (!Mapped(path.drive)) return false;
    if (rest.empty() || !IsSeparator(rest[0])) path.names = view.directories[path.drive];
    if (!ApplyNames(rest, &path.names) || !FindOnHost(&path)) return false;
    std::string dos;
    if (!DosForm(path.drive, path.names, &dos)) return false;
    *out = std::move(path);
    return true;
}

// ---- public --------------------------------------------------------------------------

BOOL KernelMapDrive(char letter, const std::string& hostFolder)
{
    int drive = DriveIndex(letter);
    std::vector<std::string> names;
    if (drive < 0 || !HostNames(hostFolder, &names)) return FALSE;
    std::string folder;
    for (const std::string& name : names) folder += "/" + name;
    if (folder.empty()) folder.assign(1, '/');
    if (folder.size() > MAX_PATH_CHARS - 1) return FALSE;
    view.folders[drive] = folder;
    view.directories[drive].clear();
    return TRUE;
}

void KernelUnmapDrive(char letter)
{
    int drive = DriveIndex(letter);
    if (drive < 0) return;
    view.folders[drive].clear();
    view.directories[drive].clear();
}

BOOL DosPathToHost(LPCSTR dosPath, std::string* host)
{
    ResolvedPath path;
    if (!ResolveDosPath(dosPath, &path)) return FALSE;
    *host = path.host;
    return TRUE;
}

BOOL HostPathToDos(const std::string& host, std::string* dos)
{
    std::vector<std::string> hostNames;
    if (!HostNames(host, &hostNames)) return FALSE;
    int best = -1, bestCovered = -1;
    for (int drive = 0; drive < kDrives; ++drive) {
        int covered = Mapped(drive) ? FolderCovers(drive, hostNames) : -1;
        if (covered > bestCovered) best = drive, bestCovered = covered;
    }
    if (best < 0) return FALSE;
    std::vector<std::string> names;
    for (size_t i = static_cast<size_t>(bestCovered); i < hostNames.size(); ++i) {
        if (!ValidDosName(hostNames[i])) return FALSE;
        names.push_back(hostNames[i]);
    }
    return DosForm(best, names, dos);
}

BOOL KernelFullDosPath(LPCSTR dosPath, std::string* full)
{
    ResolvedPath path;
    return ResolveDosPath(dosPath, &path) && DosForm(path.drive, path.names, full);
}

char KernelGetCurrentDrive() { return static_cast<char>('A' + view.current); }

BOOL KernelSetCurrentDrive(char letter)
{
    int drive = DriveIndex(letter);
    if (!Mapped(drive)) return FALSE;
    view.current = drive;
    return TRUE;
}

BOOL KernelGetCurrentDirectory(LPSTR out, UINT size)
{
    std::string dos;
    if (!out || !DosForm(view.current, view.directories[view.current], &dos) || dos.size() >= size) return FALSE;
    std::memcpy(out, dos.c_str(), dos.size() + 1);
    return TRUE;
}

BOOL KernelSetCurrentDirectory(LPCSTR dosPath)
{
    ResolvedPath path;
    if (!ResolveDosPath(dosPath, &path) || !IsHostDirectory(path.host)) return FALSE;
    view.directories[path.drive] = path.names;
    return TRUE;
}

std::string KernelDrives()
{
    std::string letters;
    for (int drive = 0; drive < kDrives; ++drive)
        if (Mapped(drive)) letters.push_back(static_cast<char>('A' + drive));
    return letters;
}

void ResetDriveView() { view = DefaultView(); }
