// Directory listings for DlgDirList and DlgDirSelect, and DOS pattern matching.
#include "win/kernel/kernel_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

bool OnlyWildcards(const char* p) {
    for (; *p; ++p)
        if (*p != '*' && *p != '?') return false;
    return true;
}

// DOS rules over the whole name: '?' takes one character, or none before a dot or the end;
// '*' takes any run; a '.' of the pattern also meets the end of a name that has no dot,
// provided only wildcards follow it ("*.*" and "*." match "README").
bool Match(const char* p, const char* n, bool nameHasDot) {
    switch (*p) {
    case '\0':
        return *n == '\0';
    case '*':
        for (const char* s = n;; ++s) {
            if (Match(p + 1, s, nameHasDot)) return true;
            if (!*s) return false;
        }
    case '?':
        if (*n && *n != '.' && Match(p + 1, n + 1, nameHasDot)) return true;
        return (*n == '\0' || *n == '.') && Match(p + 1, n, nameHasDot);
    case '.':
        if (*n == '.' && Match(p + 1, n + 1, nameHasDot)) return true;
        return *n == '\0' && !nameHasDot && OnlyWildcards(p + 1);
    default:
        return Cp1252Lower(static_cast<uint8_t>(*p)) == Cp1252Lower(static_cast<uint8_t>(*n)) && *n &&
               Match(p + 1, n + 1, nameHasDot);
    }
}

// A directory entry as the listing shows it, or false when it is not shown.
bool Entry(const std::string& folder, const char* hostName, UINT kinds, KernelDirEntry* entry) {
    if (std::strcmp(hostName, ".") == 0) return false;
    bool dotDot = std::strcmp(hostName, "..") == 0;
    if (hostName[0] == '.' && !dotDot && !(kinds & KERNEL_LIST_HIDDEN)) return false;
    std::string name;
    if (!Utf8ToCp1252Exact(hostName, &name) || (!dotDot && !ValidDosName(name))) return false;
    struct stat info;
    std::string host = (folder == "/" ? "" : folder) + "/" + hostName;
    if (stat(host.c_str(), &info) != 0) return false;
    entry->directory = S_ISDIR(info.st_mode);
    entry->name = name;
    if (entry->directory) return (kinds & KERNEL_LIST_DIRECTORIES) != 0;
    return S_ISREG(info.st_mode) && (kinds & KERNEL_LIST_FILES);
}

bool ListOrder(const KernelDirEntry& a, const KernelDirEntry& b) {
    if ((a.name == "..") != (b.name == "..")) return a.name == "..";
    int order = lstrcmpi(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : a.name < b.name;
}

}  // namespace

BOOL KernelMatchPattern(LPCSTR pattern, LPCSTR name) {
    if (!pattern || !name) return FALSE;
    return Match(pattern, name, std::strchr(name, '.') != nullptr);
}

BOOL KernelListDirectory(LPCSTR dosFolder, LPCSTR pattern, UINT kinds,
                         std::vector<KernelDirEntry>* out) {
    ResolvedPath folder;
    if (!out || !ResolveDosPath(dosFolder && *dosFolder ? dosFolder : ".", &folder)) return FALSE;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.host.c_str()), closedir);
    if (!dir) return FALSE;
    std::vector<KernelDirEntry> entries;
    const char* wanted = pattern && *pattern ? pattern : "*.*";
    while (dirent* found = readdir(dir.get())) {
        KernelDirEntry entry;
        if (!Entry(folder.host, found->d_name, kinds, &entry)) continue;
        if (entry.name == ".." ? folder.names.empty() : !KernelMatchPattern(wanted, entry.name.c_str()))
            continue;
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), ListOrder);
    *out = std::move(entries);
    return TRUE;
}
